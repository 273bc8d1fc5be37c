# Micro-benchmarks of the step path. ctest runs them only as a short smoke
# run; for figures run build/tests/step_bench in a plain build.
find_package(benchmark REQUIRED)
add_executable(step_bench ${CMAKE_CURRENT_LIST_DIR}/step_bench.cpp)
target_link_libraries(step_bench PRIVATE pexul_cpu benchmark::benchmark)
add_test(NAME step_bench_smoke COMMAND step_bench --benchmark_min_time=0.001)
