# pexul_windows: the window layer (classes, windows, message queues, menus,
# message boxes, painting, resources, the shell's open action) and threads
# that can be asked to stop. Its windows run headless, or on an X11 desktop
# through GTK 3 when the build finds it and the program can open a display.
add_library(pexul_windows STATIC
  ${CMAKE_CURRENT_LIST_DIR}/windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/threads.cpp
)
target_include_directories(pexul_windows PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pexul_windows PUBLIC pexul_platform Threads::Threads)

find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(GTK3 QUIET IMPORTED_TARGET GLOBAL gtk+-3.0)
endif()
if(GTK3_FOUND)
  message(STATUS "GTK 3 found: the program shows its windows on an X11 desktop")
  target_sources(pexul_windows PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/desktop_gtk.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop_gtk_boxes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop_gtk_menu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop_gtk_surface.cpp
  )
  target_link_libraries(pexul_windows PRIVATE PkgConfig::GTK3)
else()
  message(WARNING "GTK 3 (pkg-config gtk+-3.0, Debian libgtk-3-dev) not found: the program is built "
                  "headless only, without desktop windows, and the desktop tests are left out")
  target_sources(pexul_windows PRIVATE ${CMAKE_CURRENT_LIST_DIR}/desktop_none.cpp)
endif()
