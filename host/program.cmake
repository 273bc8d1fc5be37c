# The program: its entry, windows and menu, start-up and shutdown, worker
# threads and the RTI process.
#
# pexul_program_state: the globals the windows, the threads and the monitor
# share (the main window handle among them).
add_library(pexul_program_state STATIC ${CMAKE_CURRENT_LIST_DIR}/program_state.cpp)
target_link_libraries(pexul_program_state PUBLIC pexul_windows)

# pexul_host_windows: the entry and the window procedures. They reach the
# machine only through machine_start.h, so tests can link them with a
# stand-in for it.
add_library(pexul_host_windows OBJECT
  ${CMAKE_CURRENT_LIST_DIR}/win_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/splash_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window.cpp
)
target_link_libraries(pexul_host_windows PUBLIC pexul_program_state pexul_console pexul_platform
                      pexul_windows)

add_library(pexul_host STATIC
  ${CMAKE_CURRENT_LIST_DIR}/machine_start.cpp
  ${CMAKE_CURRENT_LIST_DIR}/worker_threads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rti.cpp
)
target_link_libraries(pexul_host PUBLIC pexul_host_windows pexul_monitor pexul_cpu pexul_memory
                      pexul_sram pexul_console pexul_platform pexul_windows)

add_executable(pexul ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(pexul PRIVATE pexul_host pexul_resources)
# Next to the sample settings file and the demo image (resources/).
set_target_properties(pexul PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
