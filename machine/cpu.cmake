# pexul_cpu: the MC68000 record, its control, interrupt acceptance and run
# loop; executor/CMakeLists.txt adds the executor's sources.
add_library(pexul_cpu STATIC
  ${CMAKE_CURRENT_LIST_DIR}/mc68k.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mc68k_interrupts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mc68k_run.cpp
)
target_link_libraries(pexul_cpu PUBLIC pexul_memory pexul_console)
