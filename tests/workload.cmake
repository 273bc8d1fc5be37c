# The C workload (tests/workload; its image and layout are built once by
# tests/workload/build.sh with the m68k cross compiler and committed) run by
# the built program; the same C source compiled here gives its checksum.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/workload/workload.c PROPERTIES LANGUAGE CXX)
add_executable(workload_program_tests
  ${CMAKE_CURRENT_LIST_DIR}/workload_program_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/workload/workload.c
)
target_compile_definitions(workload_program_tests PRIVATE
                           PEXUL_WORKLOAD_IMAGE="${CMAKE_CURRENT_LIST_DIR}/workload/workload.bin")
target_link_libraries(workload_program_tests PRIVATE pexul_program_run GTest::gtest_main)
gtest_discover_tests(workload_program_tests PROPERTIES LABELS threads)
