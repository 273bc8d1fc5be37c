# The memory map: page table, access functions, images, dump and page list.
add_executable(memory_tests
  ${CMAKE_CURRENT_LIST_DIR}/memory_map_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memory_dump_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memory_images_test.cpp
)
target_link_libraries(memory_tests PRIVATE pexul_memory pexul_test_support GTest::gtest_main)
gtest_discover_tests(memory_tests)

add_executable(memory_thread_tests ${CMAKE_CURRENT_LIST_DIR}/memory_thread_test.cpp)
target_link_libraries(memory_thread_tests PRIVATE pexul_memory pexul_test_support GTest::gtest_main)
gtest_discover_tests(memory_thread_tests PROPERTIES LABELS threads)
