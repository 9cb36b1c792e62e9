# The single-control shift tree's tests. Included from guiobjects/CMakeLists.txt.
set(uno_tests ${CMAKE_CURRENT_SOURCE_DIR}/tests/uno)

# Its rules without a window, over small fakes of the GUI kit.
orv_add_gtest(NAME guiobjects_tests_uno SOURCES ${uno_tests}/unoshiftpath_test.cc LIBS OrvGComCore OrvGuiTestKit)

# The navigator on a display over the GUI kit's folder tree and the pilot
# kit's configuration (xvfb-run; skipped without one).
orv_add_gtest(NAME guiobjects_tests_uno_window DISPLAY
              SOURCES ${uno_tests}/unoshifttree_window_test.cc ${CMAKE_CURRENT_SOURCE_DIR}/tests/gcom/pilotkit.cc
                      ${PROJECT_SOURCE_DIR}/common/gui/tests/helpers/treekit.cc
                      ${ORV_WINDOW_TEST_KIT}
                      ${PROJECT_SOURCE_DIR}/base/ui/tests/lsan_toolkit.cc
              LIBS OrvGComCore OrvGuiTestKit)
add_dependencies(guiobjects_tests_uno_window OrvTestGuiAttr OrvUiTestRes)
# The objects' resources (the marks strip, the menus) beside the program as its own.
add_custom_command(TARGET guiobjects_tests_uno_window POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/resources
          ${CMAKE_BINARY_DIR}/bin/guiobjects_tests_uno_window.res)

# A view state read back from an address text of the history.
orv_add_fuzzer(NAME unoshiftstate_fuzz SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/unoshiftstate_fuzz.cc
               CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/unoshiftstate_corpus LIBS OrvGComCore OrvGuiTestKit)
