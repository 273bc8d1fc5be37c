# Helpers every area's tests may use: console capture and input, scratch folders.
add_library(pexul_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/support/console_capture.cpp
                                       ${CMAKE_CURRENT_LIST_DIR}/support/permission_checks.cpp)
target_link_libraries(pexul_test_support PUBLIC pexul_console GTest::gtest)

add_executable(console_tests
  ${CMAKE_CURRENT_LIST_DIR}/console_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp
)
target_link_libraries(console_tests PRIVATE pexul_console pexul_test_support GTest::gtest_main)
gtest_discover_tests(console_tests)

add_executable(console_thread_tests ${CMAKE_CURRENT_LIST_DIR}/console_thread_test.cpp)
target_link_libraries(console_thread_tests PRIVATE pexul_console pexul_test_support GTest::gtest_main)
gtest_discover_tests(console_thread_tests PROPERTIES LABELS threads)
