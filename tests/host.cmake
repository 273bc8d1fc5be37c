# A stand-in main window for tests that send it the destroy message.
add_library(pexul_host_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/support/main_window_stand_in.cpp)
target_link_libraries(pexul_host_test_support PUBLIC pexul_program_state)

# The window layer and threads (platform/windows.cmake).
add_executable(windows_tests ${CMAKE_CURRENT_LIST_DIR}/windows_test.cpp)
target_link_libraries(windows_tests PRIVATE pexul_windows pexul_test_support GTest::gtest_main)
gtest_discover_tests(windows_tests)

add_executable(windows_thread_tests ${CMAKE_CURRENT_LIST_DIR}/windows_thread_test.cpp)
target_link_libraries(windows_thread_tests PRIVATE pexul_windows GTest::gtest_main)
gtest_discover_tests(windows_thread_tests PROPERTIES LABELS threads)

# The entry and window procedures, with the machine's start stood in for.
add_executable(host_windows_tests
  ${CMAKE_CURRENT_LIST_DIR}/host_windows_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_machine_start.cpp
)
target_link_libraries(host_windows_tests PRIVATE pexul_host_windows pexul_resources pexul_test_support
                      GTest::gtest_main)
gtest_discover_tests(host_windows_tests)

# The built program, run from a scratch folder with its input from a pipe.
add_executable(program_tests ${CMAKE_CURRENT_LIST_DIR}/program_test.cpp)
target_link_libraries(program_tests PRIVATE pexul_program_run GTest::gtest_main)
gtest_discover_tests(program_tests PROPERTIES LABELS threads)

# The worker threads' entry and processes.
add_executable(worker_threads_tests ${CMAKE_CURRENT_LIST_DIR}/worker_threads_test.cpp)
target_link_libraries(worker_threads_tests PRIVATE pexul_host pexul_test_support pexul_host_test_support
                      GTest::gtest_main)
gtest_discover_tests(worker_threads_tests PROPERTIES LABELS threads)

# The machine's start when one of its threads cannot be created.
add_executable(machine_start_tests ${CMAKE_CURRENT_LIST_DIR}/machine_start_test.cpp)
target_link_libraries(machine_start_tests PRIVATE pexul_host pexul_test_support pexul_host_test_support
                      GTest::gtest_main)
gtest_discover_tests(machine_start_tests PROPERTIES LABELS threads)

# The program with one of its thread starts refused, by the environment.
add_executable(pexul_thread_refusal ${PROJECT_SOURCE_DIR}/host/main.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/support/thread_refusal.cpp)
target_link_libraries(pexul_thread_refusal PRIVATE pexul_host pexul_resources)

# The built program with closed input, signals, FIFOs, odd folders, a thread
# that cannot be had and many page changes.
add_executable(program_surroundings_tests ${CMAKE_CURRENT_LIST_DIR}/program_surroundings_test.cpp)
target_link_libraries(program_surroundings_tests PRIVATE pexul_program_run GTest::gtest_main)
target_compile_definitions(program_surroundings_tests PRIVATE
                           PEXUL_THREAD_REFUSAL_PROGRAM="$<TARGET_FILE:pexul_thread_refusal>")
add_dependencies(program_surroundings_tests pexul_thread_refusal)
gtest_discover_tests(program_surroundings_tests PROPERTIES LABELS threads)
