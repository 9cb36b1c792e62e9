# The small views of a document window: the inquiry tree, the directory
# tree, the text view and the in-place editor. Included from
# guiobjects/CMakeLists.txt.
#
# Without a window, over the GUI kit's storage objects and the folder
# tree's test helpers.
set(views_tests ${CMAKE_CURRENT_SOURCE_DIR}/tests/views)
file(GLOB views_sources CONFIGURE_DEPENDS ${views_tests}/*_test.cc)
orv_add_gtest(NAME guiobjects_tests_views
              SOURCES ${views_sources} ${views_tests}/viewskit.cc
                      ${PROJECT_SOURCE_DIR}/common/gui/tests/helpers/treekit.cc
              LIBS OrvGComCore OrvGuiTestKit)
add_dependencies(guiobjects_tests_views OrvTestGuiAttr)

# On a display (xvfb-run; skipped without one): the looks of the inquiry
# tree, the in-place editor's popup and the text view's host view.
orv_add_gtest(NAME guiobjects_tests_views_window DISPLAY
              SOURCES ${views_tests}/window/views_window_test.cc ${views_tests}/viewskit.cc
                      ${PROJECT_SOURCE_DIR}/common/gui/tests/helpers/treekit.cc
                      ${ORV_WINDOW_TEST_KIT}
                      ${PROJECT_SOURCE_DIR}/base/ui/tests/lsan_toolkit.cc
              LIBS OrvGComCore OrvGuiTestKit)
add_dependencies(guiobjects_tests_views_window OrvTestGuiAttr)
