# Precompiled headers: the system headers most files include and that cost
# the most to parse, compiled once per kind of target and reused by every
# target of that kind. A precompiled header serves only compilations with the
# same code-generation options and the same predefined macros, so the kinds
# are the libraries (position-independent code), the test programs
# (position-independent executables, unoptimised), and each of these again
# for targets that see wxWidgets' macros. Only system headers go in: a header
# of the tree here would rebuild everything whenever it changed. Every
# compilation loads the whole precompiled header, so it holds only what most
# files of its kind include: GoogleMock and <filesystem> made the test
# programs' header a third larger and their compilations slower, and
# <wx/wx.h> did the same to the window code.
#
# orv_add_library and orv_add_gtest enrol their targets; orv_precompile_headers,
# called once every folder is read, gives each its kind's header (a target's
# links are complete only then) and has every such target's sources compiled
# in batches (cmake/OrvUnity.cmake).

set(ORV_PCH_STD <algorithm> <cstdint> <cstring> <map> <memory> <string> <vector>)
set(ORV_PCH_TESTS <gtest/gtest.h>)
set(ORV_PCH_WX <wx/app.h> <wx/frame.h> <wx/image.h> <wx/window.h>)

# _orv_pch_enrol(<target> library|test)
function(_orv_pch_enrol target kind)
  set_property(TARGET ${target} PROPERTY ORV_PCH_KIND ${kind})
  set_property(GLOBAL APPEND PROPERTY ORV_PCH_TARGETS ${target})
endfunction()

# _orv_sees_wx(<target> <out>): whether wxWidgets' macros reach the target,
# set on it or passed down through its links.
function(_orv_sees_wx target out)
  set(seen)
  set(queue ${target})
  set(first TRUE)
  while(queue)
    list(POP_FRONT queue t)
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    if(first)
      get_target_property(defs ${t} COMPILE_DEFINITIONS)
      get_target_property(links ${t} LINK_LIBRARIES)
      set(first FALSE)
    else()
      get_target_property(defs ${t} INTERFACE_COMPILE_DEFINITIONS)
      get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
    endif()
    if(defs AND ("WXUSINGDLL" IN_LIST defs OR "__WXGTK__" IN_LIST defs))
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT links)
      continue()
    endif()
    foreach(link ${links})
      # A link through a feature ($<LINK_LIBRARY:WHOLE_ARCHIVE,a,b>) names
      # its libraries after the feature's name.
      if(link MATCHES "^\\$<LINK_LIBRARY:[^,]+,(.+)>$")
        string(REPLACE "," ";" link "${CMAKE_MATCH_1}")
      endif()
      list(APPEND queue ${link})
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# _orv_pch_host(<kind>): an object library that holds kind's precompiled
# header, compiled exactly as the targets of that kind are.
function(_orv_pch_host kind)
  set(host orv_pch_${kind})
  add_library(${host} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_host.cc)
  target_include_directories(${host} PRIVATE ${PROJECT_SOURCE_DIR})
  set(headers ${ORV_PCH_STD})
  if(kind MATCHES "^test")
    # Executables are position-independent executables, not libraries.
    set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${host} PRIVATE ${ORV_COMPILE_OPTIONS} -O0 ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
    target_link_libraries(${host} PRIVATE GTest::gtest GTest::gtest_main)
    list(APPEND headers ${ORV_PCH_TESTS})
  else()
    target_compile_options(${host} PRIVATE ${ORV_COMPILE_OPTIONS})
  endif()
  if(kind MATCHES "_wx$")
    find_package(wxWidgets REQUIRED COMPONENTS core base)
    target_include_directories(${host} SYSTEM PRIVATE ${wxWidgets_INCLUDE_DIRS})
    target_compile_definitions(${host} PRIVATE ${wxWidgets_DEFINITIONS})
    list(APPEND headers ${ORV_PCH_WX})
  endif()
  target_precompile_headers(${host} PRIVATE ${headers})
endfunction()

# orv_precompile_headers(): gives every enrolled target its kind's header.
function(orv_precompile_headers)
  get_property(targets GLOBAL PROPERTY ORV_PCH_TARGETS)
  foreach(target ${targets})
    get_target_property(kind ${target} ORV_PCH_KIND)
    _orv_sees_wx(${target} wx)
    if(wx)
      string(APPEND kind _wx)
    endif()
    if(NOT TARGET orv_pch_${kind})
      _orv_pch_host(${kind})
    endif()
    target_precompile_headers(${target} REUSE_FROM orv_pch_${kind})
    orv_batch(${target})
  endforeach()
endfunction()
