# Shared build settings and the helpers every folder uses to declare its
# libraries, tests and fuzz targets.

# The system's text is Windows-1251: narrow literals are compiled to it.
set(ORV_COMPILE_OPTIONS
  -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
  -finput-charset=UTF-8)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND ORV_COMPILE_OPTIONS -fexec-charset=CP1251 -Wno-class-memaccess)
  # No library of ours is meant to have its functions replaced by another
  # module's: a call inside a library binds to the library's own function,
  # directly and open to inlining, instead of through the symbol table. The
  # search's walk crosses several such calls for every document it finds.
  list(APPEND ORV_COMPILE_OPTIONS -fno-semantic-interposition)
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
  string(APPEND CMAKE_MODULE_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
elseif(ORV_FUZZ)
  # clang only knows UTF-8 for narrow literals, so in a clang build they stay
  # UTF-8. Clang builds are fuzz builds: they run fuzz targets on raw bytes,
  # never the test suite, whose 1251 expectations would not hold.
else()
  message(WARNING "Only g++ compiles narrow literals to Windows-1251; "
                  "with ${CMAKE_CXX_COMPILER_ID} the system's texts are wrong. Use clang for -DORV_FUZZ=ON only.")
endif()

# The window test kit of test programs above the class library: the window
# layer's kit, started with every library hook installed, as the program is.
set(ORV_WINDOW_TEST_KIT
  ${PROJECT_SOURCE_DIR}/platform/ui/tests/uitestkit.cc
  ${PROJECT_SOURCE_DIR}/classlib/ui/tests/kit/uihookstestkit.cc)

# Fuzz builds (clang): every library is instrumented for coverage and
# checked by the address and undefined-behaviour sanitizers; only the fuzz
# programs themselves link libFuzzer's main.
if(ORV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ORV_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Sanitizer builds are optimised lightly, as the sanitizers advise: at -O0
# the containers' every step is a call, and checked runs take many times
# longer for no extra finding. They keep line tables only (-g1): the
# sanitizers' stack traces, inlined frames included, need no more, and full
# debug information makes the test programs slower to compile and link.
if(ORV_SANITIZE)
  add_compile_options(-O1 -g1 -fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Thread-sanitizer builds check the few places where two threads meet (the
# storages' change watchers, the device watch). The thread sanitizer cannot
# share a program with the address sanitizer, hence a build of its own.
if(ORV_TSAN)
  if(ORV_SANITIZE)
    message(FATAL_ERROR "ORV_TSAN and ORV_SANITIZE need separate builds")
  endif()
  add_compile_options(-O1 -g1 -fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/OrvPrecompiled.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/OrvUnity.cmake)

# orv_add_library(NAME <target> [OUTPUT <file stem>] [MODULE] SOURCES ... LIBS ...)
#   A shared library (or a dlopen-only module) of the system.
function(orv_add_library)
  cmake_parse_arguments(A "MODULE" "NAME;OUTPUT" "SOURCES;LIBS" ${ARGN})
  if(A_MODULE)
    add_library(${A_NAME} MODULE ${A_SOURCES})
    set_target_properties(${A_NAME} PROPERTIES PREFIX "")
  else()
    add_library(${A_NAME} SHARED ${A_SOURCES})
  endif()
  if(A_OUTPUT)
    set_target_properties(${A_NAME} PROPERTIES OUTPUT_NAME ${A_OUTPUT})
  endif()
  target_include_directories(${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${A_NAME} PRIVATE ${ORV_COMPILE_OPTIONS})
  target_link_libraries(${A_NAME} PUBLIC ${A_LIBS})
  _orv_pch_enrol(${A_NAME} library)
endfunction()

# orv_add_gtest(NAME <target> [DISPLAY | WEBKIT] SOURCES ... LIBS ... [LABELS ...] [TIMEOUT <seconds>]
#               [SHARDS <n>] [COST <seconds>])
#   One GoogleTest program, registered with CTest as one test. Under CTest
#   the registry stand-in keeps its hives in the build folder, never in the
#   user's own configuration. DISPLAY marks a program that opens windows: it
#   runs inside xvfb-run when that is installed (CI has no display of its
#   own), without the accessibility bus, and saves its screenshots in the
#   build folder; with no display at all its window tests skip themselves.
#   WEBKIT marks a window test program that shows pages in the web view
#   (the HTML viewer's server file loaded by name, or the engine itself):
#   - the engine's libraries are linked from the start, so their
#     thread-local data sits in the static block. Loaded later with a server
#     file, WebKit's threads each get dynamic blocks, which the leak checker
#     of sanitizer builds (GCC 12) sometimes takes for blocks with an old C
#     library header and reads bounds from the bytes before them: its
#     tracer then crashes at exit, after the tests passed;
#   - the lifelong caches of WebKit and the toolkit are excused from leak
#     reports (platform/html/webkit/tests/lsan_suppressions.cc), nothing of
#     our own, and the undefined-behaviour checker's false type mismatches
#     on WebKit's objects (platform/html/webkit/tests/ubsan_suppressions.txt);
#   - WebKit draws without compositing on the virtual display, and under
#     xvfb-run the engine must start (its tests fail, never skip).
#   SHARDS splits a program whose tests mostly wait (on windows, on child
#   processes) into n CTest entries, <target>_shard<i>, each running every
#   n-th test (GoogleTest's own sharding), so that a parallel CTest run
#   overlaps their waits. Each shard has a registry folder of its own, and
#   every program under xvfb-run looks for a free display from a number of
#   its own, so that entries started together never race for one.
#   COST is the program's (each shard's) rough run time in the sanitizer
#   build: a parallel CTest run without timings of its own (a fresh clone)
#   starts the longest first instead of leaving them to the end.
function(orv_add_gtest)
  cmake_parse_arguments(A "DISPLAY;WEBKIT" "NAME;TIMEOUT;SHARDS;COST" "SOURCES;LIBS;LABELS" ${ARGN})
  if(A_WEBKIT)
    set(A_DISPLAY TRUE)
    list(APPEND A_SOURCES ${PROJECT_SOURCE_DIR}/platform/html/webkit/tests/lsan_suppressions.cc)
    list(APPEND A_LIBS OrvHtmlWebKit)
  endif()
  add_executable(${A_NAME} ${A_SOURCES})
  if(A_WEBKIT)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/platform/html/webkit/tests/lsan_suppressions.cc PROPERTIES
      COMPILE_DEFINITIONS "ORV_UBSAN_SUPPRESSIONS=\"${PROJECT_SOURCE_DIR}/platform/html/webkit/tests/ubsan_suppressions.txt\""
      SKIP_PRECOMPILE_HEADERS ON)
  endif()
  target_include_directories(${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  # Test code itself is built unoptimised: its time goes into the libraries
  # it drives, and optimising the test macros doubles the build.
  target_compile_options(${A_NAME} PRIVATE ${ORV_COMPILE_OPTIONS} -O0)
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  set(environment "ORV_TEST_SRCDIR=${PROJECT_SOURCE_DIR};ORV_TEST_BINDIR=${CMAKE_BINARY_DIR}/bin")
  if(A_DISPLAY)
    find_program(XVFB_RUN xvfb-run)
    string(APPEND environment ";NO_AT_BRIDGE=1;ORV_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots")
  endif()
  if(A_WEBKIT)
    string(APPEND environment ";WEBKIT_DISABLE_COMPOSITING_MODE=1")
    if(XVFB_RUN)
      string(APPEND environment ";ORV_WEBKIT_REQUIRED=1")
    endif()
  endif()
  if(A_SHARDS)
    math(EXPR last "${A_SHARDS} - 1")
    foreach(shard RANGE ${last})
      _orv_add_gtest_entry(${A_NAME}_shard${shard} ${A_NAME}
        "${environment};ORV_REGISTRY_DIR=${CMAKE_BINARY_DIR}/test-registry/${A_NAME}_shard${shard};GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
  else()
    _orv_add_gtest_entry(${A_NAME} ${A_NAME} "${environment};ORV_REGISTRY_DIR=${CMAKE_BINARY_DIR}/test-registry")
  endif()
  _orv_pch_enrol(${A_NAME} test)
endfunction()

# One CTest entry of orv_add_gtest's program (A_* as it parsed them).
# xvfb-run -a takes the first display number not in use from where it
# starts; entries started together from the same number can both take it,
# so each entry starts from its own.
function(_orv_add_gtest_entry entry program environment)
  set(command ${program})
  if(A_DISPLAY AND XVFB_RUN)
    get_property(displays GLOBAL PROPERTY ORV_DISPLAY_ENTRIES)
    if(NOT displays)
      set(displays 0)
    endif()
    math(EXPR first "100 + 10 * ${displays}")
    math(EXPR displays "${displays} + 1")
    set_property(GLOBAL PROPERTY ORV_DISPLAY_ENTRIES ${displays})
    set(command ${XVFB_RUN} -a -n ${first} -s "-screen 0 1024x768x24" $<TARGET_FILE:${program}>)
  endif()
  add_test(NAME ${entry} COMMAND ${command})
  set_tests_properties(${entry} PROPERTIES ENVIRONMENT "${environment}")
  if(A_TIMEOUT)
    set_tests_properties(${entry} PROPERTIES TIMEOUT ${A_TIMEOUT})
  endif()
  if(A_LABELS)
    set_tests_properties(${entry} PROPERTIES LABELS "${A_LABELS}")
  endif()
  if(A_COST)
    set_tests_properties(${entry} PROPERTIES COST ${A_COST})
  endif()
endfunction()

# orv_add_fuzzer(NAME <target> SOURCE <file> CORPUS <folder> LIBS ...)
#   A libFuzzer entry point (LLVMFuzzerTestOneInput). With ORV_FUZZ it is
#   built as a real fuzzer; in every build a replay program feeds it each
#   saved input of CORPUS, and CTest runs that replay.
function(orv_add_fuzzer)
  cmake_parse_arguments(A "" "NAME;SOURCE;CORPUS" "LIBS" ${ARGN})
  add_executable(${A_NAME}_replay ${A_SOURCE} ${PROJECT_SOURCE_DIR}/cmake/fuzz_replay.cc)
  target_include_directories(${A_NAME}_replay PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${A_NAME}_replay PRIVATE ${ORV_COMPILE_OPTIONS})
  target_link_libraries(${A_NAME}_replay PRIVATE ${A_LIBS})
  add_test(NAME ${A_NAME}_replay COMMAND ${A_NAME}_replay ${A_CORPUS})
  if(ORV_FUZZ)
    add_executable(${A_NAME} ${A_SOURCE})
    target_include_directories(${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${A_NAME} PRIVATE ${ORV_COMPILE_OPTIONS} -fsanitize=fuzzer)
    target_link_options(${A_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${A_NAME} PRIVATE ${A_LIBS})
    # Where the saved inputs are, for scripts/fuzz.
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${A_NAME}.corpus "${A_CORPUS}\n")
  endif()
endfunction()
