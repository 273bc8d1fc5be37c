# pexul_sram: the SRAM size setting and the SRAM save at shutdown.
add_library(pexul_sram STATIC ${CMAKE_CURRENT_LIST_DIR}/sram.cpp)
target_link_libraries(pexul_sram PUBLIC pexul_memory pexul_console)
