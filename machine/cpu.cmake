# pexul_cpu: the MC68000 record, its control, interrupt acceptance and run
# loop; executor/CMakeLists.txt adds the executor's sources.
add_library(pexul_cpu STATIC
  ${CMAKE_CURRENT_LIST_DIR}/mc68k.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mc68k_interrupts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mc68k_run.cpp
)
target_link_libraries(pexul_cpu PUBLIC pexul_cpu_record pexul_memory pexul_console)

# pexul_cpu_record: the record alone, for the device blocks that read VSR.
add_library(pexul_cpu_record STATIC ${CMAKE_CURRENT_LIST_DIR}/mc68k_record.cpp)
target_link_libraries(pexul_cpu_record PUBLIC pexul_console)
