# The device decode, the register blocks and the DMAC's transfers.
add_executable(device_tests
  ${CMAKE_CURRENT_LIST_DIR}/device_decode_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/device_blocks_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dmac_test.cpp
)
target_link_libraries(device_tests PRIVATE pexul_devices pexul_test_support GTest::gtest_main)
gtest_discover_tests(device_tests)

# A guest program that programs the DMAC, through the built program
# (pexul_program_run, monitor.cmake).
add_executable(device_program_tests ${CMAKE_CURRENT_LIST_DIR}/device_program_test.cpp)
target_link_libraries(device_program_tests PRIVATE pexul_program_run GTest::gtest_main)
gtest_discover_tests(device_program_tests PROPERTIES LABELS threads)
