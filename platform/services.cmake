# pexul_platform: our stand-ins for the host services (files, console I/O,
# profile strings, the process and its end requests) and the one place host
# threads are started from.
add_library(pexul_platform STATIC
  ${CMAKE_CURRENT_LIST_DIR}/files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_replace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/signals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stacks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/thread_start.cpp
)
target_include_directories(pexul_platform PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pexul_platform PUBLIC Threads::Threads)
