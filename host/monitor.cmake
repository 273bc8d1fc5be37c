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

# The command table and its handlers, one source per group of commands.
add_library(pexul_monitor STATIC
  ${CMAKE_CURRENT_LIST_DIR}/monitor_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/monitor_commands_switches.cpp
  ${CMAKE_CURRENT_LIST_DIR}/monitor_commands_help.cpp
  ${CMAKE_CURRENT_LIST_DIR}/monitor_commands_cpu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/monitor_commands_memory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/monitor_commands_listing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/monitor_commands_files.cpp
)
target_link_libraries(pexul_monitor PUBLIC pexul_monitor_loop pexul_disasm pexul_cpu pexul_memory
                      pexul_console pexul_platform pexul_windows)
