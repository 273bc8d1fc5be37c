add_executable(platform_tests
  ${CMAKE_CURRENT_LIST_DIR}/files_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_replace_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console_io_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profile_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/process_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stacks_test.cpp
)
target_link_libraries(platform_tests PRIVATE pexul_platform pexul_test_support GTest::gtest_main)
gtest_discover_tests(platform_tests)
