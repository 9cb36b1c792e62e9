# The single-control shift tree's tests. Included from guiobjects/CMakeLists.txt.
set(uno_tests ${CMAKE_CURRENT_SOURCE_DIR}/tests/uno)

# Its rules without a window, over small fakes of the GUI kit.
orv_add_gtest(NAME guiobjects_tests_uno SOURCES ${uno_tests}/unoshiftpath_test.cc LIBS OrvGComCore OrvGuiTestKit)
