# The program on an X display: built with GTK 3 (platform/windows.cmake),
# run under a display server of its own that xvfb-run starts. Label desktop.
find_program(XVFB_RUN xvfb-run)
if(NOT TARGET PkgConfig::GTK3)
  return()
endif()
if(NOT XVFB_RUN)
  message(WARNING "xvfb-run (Debian xvfb, xauth) not found: the desktop tests are left out")
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(X_TEST REQUIRED IMPORTED_TARGET x11 xtst gdk-pixbuf-2.0)

# Loaded into the program through GTK_MODULES: reports its windows and menus.
add_library(widget_report MODULE ${CMAKE_CURRENT_LIST_DIR}/support/widget_report.cpp)
target_link_libraries(widget_report PRIVATE PkgConfig::GTK3)

add_executable(desktop_tests
  ${CMAKE_CURRENT_LIST_DIR}/desktop_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/splash_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/x_desktop.cpp
)
target_link_libraries(desktop_tests PRIVATE pexul_program_run PkgConfig::X_TEST GTest::gtest_main)
target_compile_definitions(desktop_tests PRIVATE
  WIDGET_REPORT_MODULE="$<TARGET_FILE:widget_report>"
  PEXUL_BITMAP="${CMAKE_BINARY_DIR}/resources/pexul.bmp"
  SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/desktop_screenshots")
add_dependencies(desktop_tests widget_report pexul_resources)
# The window layer in the test's own process, its desktop open.
add_executable(desktop_layer_tests ${CMAKE_CURRENT_LIST_DIR}/desktop_layer_test.cpp)
target_link_libraries(desktop_layer_tests PRIVATE pexul_windows GTest::gtest_main)

# One display server for each binary's whole set, kept as it is between the
# runs. One binary at a time: two xvfb-run started together can pick the same
# free display number.
foreach(binary desktop_tests desktop_layer_tests)
  add_test(NAME ${binary}
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -noreset" $<TARGET_FILE:${binary}>)
  set_tests_properties(${binary} PROPERTIES LABELS desktop TIMEOUT 60 RESOURCE_LOCK x_display)
endforeach()
