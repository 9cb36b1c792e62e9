# The folder shift tree over the folder list data provider bound to the GUI
# kit's document list, on a display (xvfb-run; skipped without one).
# Included from guiobjects/CMakeLists.txt.
set(shift_tests ${CMAKE_CURRENT_SOURCE_DIR}/tests/shift)
orv_add_gtest(NAME guiobjects_tests_shift_window DISPLAY
              SOURCES ${shift_tests}/orvshifttree_window_test.cc ${CMAKE_CURRENT_SOURCE_DIR}/tests/gcom/pilotkit.cc
                      ${ORV_WINDOW_TEST_KIT}
                      ${PROJECT_SOURCE_DIR}/base/ui/tests/lsan_toolkit.cc
              LIBS OrvGComCore OrvGuiTestKit)
add_dependencies(guiobjects_tests_shift_window OrvTestGuiAttr)
# The objects' resources (the context menus, the marks strip) beside the
# program as its own.
add_custom_command(TARGET guiobjects_tests_shift_window POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/resources
          ${CMAKE_BINARY_DIR}/bin/guiobjects_tests_shift_window.res)
