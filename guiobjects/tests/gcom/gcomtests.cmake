# The folder documents' tests. Included from guiobjects/CMakeLists.txt.
#
# The kit (fake navigators and a fake folder object) is a shared library,
# so that its server file and the tests share its objects; the server file
# OrvTestGuiNav.so makes them from ini sections, loaded by name.
set(gcom_tests ${CMAKE_CURRENT_SOURCE_DIR}/tests/gcom)
orv_add_library(NAME OrvGComTestKit SOURCES ${gcom_tests}/navkit.cc LIBS OrvGuiTestKit KitMfcUi)
orv_add_library(NAME OrvTestGuiNav MODULE SOURCES ${gcom_tests}/navserver.cc LIBS OrvGComTestKit)

# The documents without a window, over the kit and the GUI kit's attributes.
orv_add_gtest(NAME guiobjects_tests_gcom SOURCES ${gcom_tests}/folderdoc_test.cc ${gcom_tests}/folderdocnotify_test.cc
              LIBS OrvGComCore OrvGComTestKit)
add_dependencies(guiobjects_tests_gcom OrvTestGuiNav OrvTestGuiAttr)

# The server file itself, loaded by name and never linked, so that each
# class exists once in the process.
orv_add_gtest(NAME guiobjects_tests_gcomserver SOURCES ${gcom_tests}/server/gcomserver_test.cc LIBS KitMfc)
add_dependencies(guiobjects_tests_gcomserver OrvGCom)

# The documents with windows: host views in a frame, notifications through
# them, the style change (xvfb-run; skipped without a display).
orv_add_gtest(NAME guiobjects_tests_gcom_window DISPLAY
              SOURCES ${gcom_tests}/window/folderdoc_window_test.cc ${ORV_WINDOW_TEST_KIT}
                      ${PROJECT_SOURCE_DIR}/base/ui/tests/lsan_toolkit.cc
              LIBS OrvGComCore OrvGComTestKit)
add_dependencies(guiobjects_tests_gcom_window OrvTestGuiNav OrvTestGuiAttr)

# A document's configuration section is read from a base's ini file.
orv_add_fuzzer(NAME folderdoc_fuzz SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/folderdoc_fuzz.cc
               CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/folderdoc_corpus LIBS OrvGComCore OrvGComTestKit)
add_dependencies(folderdoc_fuzz_replay OrvTestGuiNav OrvTestGuiAttr)

# The pilot navigator without windows, over fake panes served through the
# GUI kit's server file.
orv_add_gtest(NAME guiobjects_tests_pilot SOURCES ${gcom_tests}/pilot_test.cc ${gcom_tests}/pilotcmd_test.cc
                                                  ${gcom_tests}/listdocparam_test.cc
                                                  ${gcom_tests}/pilotkit.cc
              LIBS OrvGComCore OrvGuiTestKit)
add_dependencies(guiobjects_tests_pilot OrvTestGuiAttr)

# A pilot's configuration section and the state texts it restores.
orv_add_fuzzer(NAME pilot_fuzz SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/pilot_fuzz.cc
               CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/pilot_corpus LIBS OrvGComCore)

# The pilot with its real panes on a display (xvfb-run; skipped without one).
orv_add_gtest(NAME guiobjects_tests_pilot_window DISPLAY
              SOURCES ${gcom_tests}/window/pilot_window_test.cc ${gcom_tests}/pilotkit.cc
                      ${PROJECT_SOURCE_DIR}/common/gui/tests/helpers/treekit.cc
                      ${ORV_WINDOW_TEST_KIT}
                      ${PROJECT_SOURCE_DIR}/base/ui/tests/lsan_toolkit.cc
              LIBS OrvGComCore OrvGuiTestKit)
add_dependencies(guiobjects_tests_pilot_window OrvTestGuiAttr)
# The objects' resources (the pilot's menus) beside the program as its own.
add_custom_command(TARGET guiobjects_tests_pilot_window POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/resources
          ${CMAKE_BINARY_DIR}/bin/guiobjects_tests_pilot_window.res)

# The document reference list without windows, over the pilot kit's fake
# list panes and a reference attribute served through the GUI kit.
orv_add_gtest(NAME guiobjects_tests_docref SOURCES ${gcom_tests}/docref_test.cc ${gcom_tests}/pilotkit.cc
              LIBS OrvGComCore OrvGuiTestKit)
add_dependencies(guiobjects_tests_docref OrvTestGuiAttr)

# The document reference list in a document window's tab, with the pilot's
# real list pane (xvfb-run; skipped without a display).
orv_add_gtest(NAME guiobjects_tests_docref_window DISPLAY
              SOURCES ${gcom_tests}/window/docref_window_test.cc ${gcom_tests}/pilotkit.cc
                      ${ORV_WINDOW_TEST_KIT}
                      ${PROJECT_SOURCE_DIR}/base/ui/tests/lsan_toolkit.cc
              LIBS OrvGComCore OrvGuiTestKit)
add_dependencies(guiobjects_tests_docref_window OrvTestGuiAttr)

# A reference list's configuration section and the state texts it restores.
orv_add_fuzzer(NAME docref_fuzz SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/docref_fuzz.cc
               CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/docref_corpus LIBS OrvGComCore OrvGuiTestKit)
add_dependencies(docref_fuzz_replay OrvTestGuiAttr)
