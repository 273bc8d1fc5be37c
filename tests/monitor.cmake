# The monitor's loop (with a command table of the test's own) and its operand readers.
add_executable(monitor_loop_tests
  ${CMAKE_CURRENT_LIST_DIR}/monitor_loop_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/monitor_operands_test.cpp
)
target_link_libraries(monitor_loop_tests PRIVATE pexul_monitor_loop pexul_test_support pexul_host_test_support
                      GTest::gtest_main)
gtest_discover_tests(monitor_loop_tests)

add_executable(monitor_loop_thread_tests ${CMAKE_CURRENT_LIST_DIR}/monitor_loop_thread_test.cpp)
target_link_libraries(monitor_loop_thread_tests PRIVATE pexul_monitor_loop pexul_test_support
                      GTest::gtest_main)
gtest_discover_tests(monitor_loop_thread_tests PROPERTIES LABELS threads)

# The loop with the monitor's own command table.
add_executable(monitor_run_control_tests ${CMAKE_CURRENT_LIST_DIR}/monitor_run_control_test.cpp)
target_link_libraries(monitor_run_control_tests PRIVATE pexul_monitor pexul_test_support
                      GTest::gtest_main)
gtest_discover_tests(monitor_run_control_tests)

# Each command through the interpreter and the real table, without threads;
# its operands compared on the whole machine state.
add_executable(monitor_commands_tests ${CMAKE_CURRENT_LIST_DIR}/monitor_commands_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/monitor_command_operands_test.cpp ${CMAKE_CURRENT_LIST_DIR}/support/machine_state.cpp)
target_link_libraries(monitor_commands_tests PRIVATE pexul_monitor pexul_test_support GTest::gtest_main)
gtest_discover_tests(monitor_commands_tests)

# The built program run from a scratch folder with its input from a pipe
# (program_tests in host.cmake uses it too).
add_library(pexul_program_run STATIC ${CMAKE_CURRENT_LIST_DIR}/support/program_run.cpp)
target_link_libraries(pexul_program_run PUBLIC pexul_test_support GTest::gtest)
target_compile_definitions(pexul_program_run PRIVATE PEXUL_PROGRAM="$<TARGET_FILE:pexul>")
add_dependencies(pexul_program_run pexul)

# The commands through the built program, its input written line by line.
add_executable(monitor_program_tests ${CMAKE_CURRENT_LIST_DIR}/monitor_program_test.cpp)
target_link_libraries(monitor_program_tests PRIVATE pexul_program_run GTest::gtest_main)
gtest_discover_tests(monitor_program_tests PROPERTIES LABELS threads)
