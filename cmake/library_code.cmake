# Settings of the library's own code (datetime/, host_interface/ and the
# library target).
#
# Each includes from the source root and exports nothing but what is marked
# for export, inline functions included.
#
# Nothing in it throws. Without exceptions no call needs an unwinding
# landing pad, so the library never links the C++ runtime's exception
# support, whose emergency pool would be allocated on every load of the
# Windows library and never freed.
#
# Every function starts on a 64-byte line. The routines are short and
# called millions of times; aligned, each one's speed no longer depends on
# where the code before it happens to end.
function(dtstring_library_code)
  foreach(target IN LISTS ARGN)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_compile_options(${target} PRIVATE -fno-exceptions -falign-functions=64)
  endforeach()
endfunction()
