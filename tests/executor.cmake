# The CPU and the executor frame: table of forms, listing, addressing,
# condition codes, exceptions, control, interrupts, run loop.
add_executable(executor_tests
  ${CMAKE_CURRENT_LIST_DIR}/alu_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpu_control_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ea_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exceptions_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/interrupts_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_loop_test.cpp
)
target_link_libraries(executor_tests PRIVATE pexul_cpu pexul_test_support GTest::gtest_main)
gtest_discover_tests(executor_tests)

add_executable(cpu_thread_tests ${CMAKE_CURRENT_LIST_DIR}/run_thread_test.cpp)
target_link_libraries(cpu_thread_tests PRIVATE pexul_cpu pexul_test_support GTest::gtest_main)
gtest_discover_tests(cpu_thread_tests PROPERTIES LABELS threads)

# The instruction families.
add_executable(executor_family_tests
  ${CMAKE_CURRENT_LIST_DIR}/arithmetic_property_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bit_movep_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/add_sub_cmp_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/immediate_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/logic_mul_div_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/move_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/movem_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quick_branch_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/read_modify_write_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shift_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/single_operand_test.cpp
)
target_link_libraries(executor_family_tests PRIVATE pexul_cpu pexul_test_support GTest::gtest_main)
gtest_discover_tests(executor_family_tests)

# A program run by the CPU thread's loop while the test thread waits.
add_executable(executor_guest_program_tests ${CMAKE_CURRENT_LIST_DIR}/guest_program_test.cpp)
target_link_libraries(executor_guest_program_tests PRIVATE pexul_cpu pexul_test_support GTest::gtest_main)
gtest_discover_tests(executor_guest_program_tests PROPERTIES LABELS threads)
