# The routines (host_interface/) call the string functions of the
# core (datetime/) in other translation units. Optimised at link time, the
# library inlines the core into each routine, as one unit would.
#
# Only the library itself is linked so. With gcc the core's objects also
# carry ordinary code (fat objects), so that the test suites, the benchmark
# and the fuzz targets link them as they are; with clang for Windows they
# are bitcode alone, which lld optimises in every program that links them.
include(CheckIPOSupported)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR (WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
  check_ipo_supported(RESULT DTSTRING_LINK_TIME_OPTIMIZATION LANGUAGES CXX)
else()
  set(DTSTRING_LINK_TIME_OPTIMIZATION OFF)
endif()

function(dtstring_optimise_at_link_time)
  if(NOT DTSTRING_LINK_TIME_OPTIMIZATION)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    set_target_properties(${target} PROPERTIES INTERPROCEDURAL_OPTIMIZATION ON)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "OBJECT_LIBRARY" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -ffat-lto-objects)
    endif()
  endforeach()
endfunction()
