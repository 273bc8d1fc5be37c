# pexul_console: the console output channel and the settings-file path.
add_library(pexul_console STATIC
  ${CMAKE_CURRENT_LIST_DIR}/console.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_file.cpp
)
target_link_libraries(pexul_console PUBLIC pexul_platform Threads::Threads)
