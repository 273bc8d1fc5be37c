# The disassembler: its frame, the branch and MOVEQ rows, and the walk over
# every opcode word against the trace listing.
add_executable(disasm_tests
  ${CMAKE_CURRENT_LIST_DIR}/disasm_branch_moveq_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/disasm_data_ops_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/disasm_frame_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/disasm_rows_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/disasm_walk_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/invalid_encodings.cpp
)
target_link_libraries(disasm_tests PRIVATE pexul_disasm pexul_test_support GTest::gtest_main)
gtest_discover_tests(disasm_tests)
