# A compiler cache and a faster linker, each used only when installed.

# ccache keeps its cache in the user's cache folder. Paths inside the
# checkout are hashed relative to it and the build folder is left out of the
# hash, so another clone of the same tree (a fresh CI checkout, say) reuses
# what this one compiled. Objects built against a precompiled header are
# cacheable only with the pch and time-macro sloppiness. A launcher given on
# the command line is kept unless it is ccache itself, which gets these
# settings too.
option(ORV_CCACHE "Compile through ccache when it is installed" ON)
find_program(ORV_CCACHE_PROGRAM ccache)
find_program(ORV_ENV_PROGRAM env)
mark_as_advanced(ORV_CCACHE_PROGRAM ORV_ENV_PROGRAM)
foreach(lang C CXX)
  set(given "${CMAKE_${lang}_COMPILER_LAUNCHER}")
  if(given)
    get_filename_component(given_name "${given}" NAME)
  else()
    set(given_name "")
  endif()
  if(ORV_CCACHE AND ORV_CCACHE_PROGRAM AND ORV_ENV_PROGRAM
     AND (given_name STREQUAL "" OR given_name STREQUAL "ccache"))
    set(CMAKE_${lang}_COMPILER_LAUNCHER
      ${ORV_ENV_PROGRAM}
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${ORV_CCACHE_PROGRAM})
  elseif(given_name STREQUAL "ccache" AND NOT ORV_CCACHE_PROGRAM)
    # Asked for by name but not installed: build without it.
    set(CMAKE_${lang}_COMPILER_LAUNCHER "")
  endif()
endforeach()

# mold, else lld: either links the test programs several times faster than
# the default linker.
option(ORV_FAST_LINKER "Link with mold or lld when installed" ON)
if(ORV_FAST_LINKER)
  include(CheckLinkerFlag)
  foreach(linker mold lld)
    check_linker_flag(CXX -fuse-ld=${linker} ORV_HAVE_LINKER_${linker})
    if(ORV_HAVE_LINKER_${linker})
      add_link_options(-fuse-ld=${linker})
      break()
    endif()
  endforeach()
endif()
