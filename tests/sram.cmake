# The SRAM size setting and its save at shutdown.
add_executable(sram_tests ${CMAKE_CURRENT_LIST_DIR}/sram_test.cpp)
target_link_libraries(sram_tests PRIVATE pexul_sram pexul_test_support GTest::gtest_main)
gtest_discover_tests(sram_tests)
