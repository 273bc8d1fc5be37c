# pexul_devices: the device decode and the register blocks behind it. The
# memory map's slow path calls the decode and the DMAC transfers through the
# memory map, so the two link each other; the blocks read VSR for their log
# switch from the CPU record alone.
add_library(pexul_devices STATIC
  ${CMAKE_CURRENT_LIST_DIR}/device_decode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/word_register_bytes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/crtc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dmac.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fdc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mfp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sprbg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sysport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vc.cpp
)
target_link_libraries(pexul_devices PUBLIC pexul_memory pexul_cpu_record pexul_console)
