# pexul_monitor: the monitor's command loop, its operand readers and its
# command table.
#
# pexul_monitor_loop: the loop and the readers. It finds the commands
# through find_monitor_command() alone, so tests can link it with a command
# table of their own.
add_library(pexul_monitor_loop OBJECT
  ${CMAKE_CURRENT_LIST_DIR}/monitor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/monitor_operands.cpp
)
target_link_libraries(pexul_monitor_loop PUBLIC pexul_program_state pexul_console pexul_platform
                      pexul_windows)

add_library(pexul_monitor STATIC ${CMAKE_CURRENT_LIST_DIR}/monitor_commands.cpp)
target_link_libraries(pexul_monitor PUBLIC pexul_monitor_loop pexul_cpu pexul_memory pexul_console
                      pexul_platform pexul_windows)
