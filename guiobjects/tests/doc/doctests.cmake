# The HTML documents of a base. Included from guiobjects/CMakeLists.txt.
#
# Without a window, over the kit viewer (made from "BrowseDoc" through its
# server file), the kit's attributes and the test's own storage.
set(doc_tests ${CMAKE_CURRENT_SOURCE_DIR}/tests/doc)
file(GLOB doc_sources CONFIGURE_DEPENDS ${doc_tests}/*_test.cc)
orv_add_gtest(NAME guiobjects_tests_doc SOURCES ${doc_sources} ${doc_tests}/dockit.cc ${doc_tests}/dockitcontents.cc
              LIBS OrvGComCore OrvGuiTestKit)
add_dependencies(guiobjects_tests_doc OrvTestGuiAttr OrvTestGuiViewer)

# The walk up a base's contents tree, over trees the input describes.
orv_add_fuzzer(NAME contents_fuzz SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/contents_fuzz.cc
               CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/contents_corpus LIBS OrvGComCore OrvGuiTestKit)
foreach(target contents_fuzz_replay contents_fuzz)
  if(TARGET ${target})
    target_sources(${target} PRIVATE ${doc_tests}/dockitcontents.cc)
  endif()
endforeach()

# The document viewer on the real HTML viewer, loaded by name from the
# server file (xvfb-run; skipped without a display unless the engine is
# required there). The server file is built where the engine is.
if(TARGET OrvHtmlWebKit)
  orv_add_gtest(NAME guiobjects_tests_doc_window WEBKIT TIMEOUT 300
                SOURCES ${doc_tests}/window/docbrowse_window_test.cc ${doc_tests}/window/docattr_window_test.cc
                        ${doc_tests}/dockit.cc ${doc_tests}/dockitcontents.cc
                        ${ORV_WINDOW_TEST_KIT}
                LIBS OrvGComCore OrvGuiTestKit)
  add_dependencies(guiobjects_tests_doc_window OrvMsHtm OrvTestGuiAttr OrvTestGuiViewer)
endif()
