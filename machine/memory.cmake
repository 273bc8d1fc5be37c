# pexul_memory: the memory map, its images, dump and page list, and the
# device decode hook.
add_library(pexul_memory STATIC
  ${CMAKE_CURRENT_LIST_DIR}/memory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/step_gate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memory_access.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memory_images.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memory_dump.cpp
  ${CMAKE_CURRENT_LIST_DIR}/device_decode.cpp
)
target_link_libraries(pexul_memory PUBLIC pexul_console)
