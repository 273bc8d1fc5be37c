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
pkg_check_modules(X_TEST REQUIRED IMPORTED_TARGET x11 xtst gdk-pixbuf-2.0 pangocairo)

# Loaded into the program through GTK_MODULES: reports its windows and menus.
add_library(widget_report MODULE ${CMAKE_CURRENT_LIST_DIR}/support/widget_report.cpp)
target_link_libraries(widget_report PRIVATE PkgConfig::GTK3)

add_executable(desktop_tests
  ${CMAKE_CURRENT_LIST_DIR}/desktop_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/splash_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/x_desktop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/monospace_face.cpp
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
  # Time enough for a failing run to report each test, also in a sanitizer build.
  set_tests_properties(${binary} PROPERTIES LABELS desktop TIMEOUT 300 RESOURCE_LOCK x_display)
endforeach()

# The splash's text once more with each of these faces as monospace, through
# a fontconfig file that puts it first. A face that is not installed is
# skipped (failed where DESKTOP_TEST_FACE_REQUIRED is set, as CI, which
# installs them all, does).
set(desktop_test_faces "DejaVu Sans Mono" "Noto Sans Mono" "Liberation Mono" "FreeMono")
foreach(face IN LISTS desktop_test_faces)
  string(REPLACE " " "" face_id "${face}")
  set(fontconfig_file ${CMAKE_BINARY_DIR}/fonts/${face_id}.conf)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/support/monospace.conf.in ${fontconfig_file} @ONLY)
  add_test(NAME desktop_tests_${face_id}
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -noreset" $<TARGET_FILE:desktop_tests>
                   --gtest_filter=*SplashText*)
  set_tests_properties(desktop_tests_${face_id} PROPERTIES
    LABELS desktop TIMEOUT 60 RESOURCE_LOCK x_display
    ENVIRONMENT "FONTCONFIG_FILE=${fontconfig_file};DESKTOP_TEST_FACE=${face}"
    SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endforeach()
