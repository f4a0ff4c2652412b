# The library's exported entry points: the names in the global section of
# its version script, host_interface/dtstring.map, the one list of them.
# The Windows module-definition file is written from it, and every build
# file and test that names the exports reads it through here.
set(DTSTRING_EXPORTS_MAP ${PROJECT_SOURCE_DIR}/host_interface/dtstring.map)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DTSTRING_EXPORTS_MAP})

# Sets `result` to the exported names in the version script's order.
function(dtstring_export_names result)
  file(STRINGS ${DTSTRING_EXPORTS_MAP} names REGEX "^ +UF[0-9A-Za-z]+;$")
  # Each line's closing ";" splits it from an empty item.
  list(TRANSFORM names STRIP)
  list(FILTER names INCLUDE REGEX "^UF")
  set(${result} ${names} PARENT_SCOPE)
endfunction()

# Sets `result` to the same names joined by commas, one argument of a test's
# command line.
function(dtstring_export_argument result)
  dtstring_export_names(names)
  list(JOIN names "," joined)
  set(${result} ${joined} PARENT_SCOPE)
endfunction()

# Writes the module-definition file of `library` (a DLL's file name) that
# exports the same names, and sets `result` to its path.
function(dtstring_module_definition result library)
  dtstring_export_names(names)
  list(JOIN names "\n  " exports)
  set(path ${CMAKE_CURRENT_BINARY_DIR}/dtstring.def)
  file(CONFIGURE OUTPUT ${path} CONTENT "LIBRARY ${library}\nEXPORTS\n  ${exports}\n")
  set(${result} ${path} PARENT_SCOPE)
endfunction()
