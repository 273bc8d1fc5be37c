# pexul_monitor: the monitor's command loop, its operand readers and its
# command table.
add_library(pexul_monitor STATIC
  ${CMAKE_CURRENT_LIST_DIR}/monitor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/monitor_operands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/monitor_commands.cpp
)
target_link_libraries(pexul_monitor PUBLIC pexul_program_state pexul_cpu pexul_memory pexul_console
                      pexul_platform pexul_windows)
