# pexul_windows: the window layer (classes, windows, message queues, menus,
# message boxes, painting, resources, the shell's open action) and threads
# that can be asked to stop. The backend is headless.
add_library(pexul_windows STATIC
  ${CMAKE_CURRENT_LIST_DIR}/windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/threads.cpp
)
target_include_directories(pexul_windows PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pexul_windows PUBLIC Threads::Threads)
