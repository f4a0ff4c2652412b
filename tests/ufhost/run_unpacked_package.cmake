# Lays out the files as an unpacked package does, in a folder whose name
# holds a space and a non-ASCII letter: the library and a resource module
# at the top, ufhost in tools/, the locale library apart in
# locale-library/. Then runs tools/ufhost there as a user trying the
# package would, and checks each run's status, output and message.
set(package "${WORK}/unpacked package é")
file(REMOVE_RECURSE "${package}")
file(MAKE_DIRECTORY "${package}/tools" "${package}/locale-library")
file(COPY "${LIBRARY}" "${MODULE}" DESTINATION "${package}")
file(COPY "${UFHOST}" DESTINATION "${package}/tools")
file(COPY "${LOCALE_LIBRARY}" DESTINATION "${package}/locale-library")
get_filename_component(ufhost_name "${UFHOST}" NAME)
get_filename_component(locale_library_name "${LOCALE_LIBRARY}" NAME)
set(stand_in "locale-library/${locale_library_name}")
set(formula "DTSToDateW(\"2004/02/29\")")
set(date "2004-02-29 \\(day 2453064\\)\r?\n")

# Runs tools/ufhost with ARGN from the folder `where` inside the package.
function(expect where status output_pattern error_pattern)
  execute_process(COMMAND ${EMULATOR} "${package}/tools/${ufhost_name}" ${ARGN}
                  WORKING_DIRECTORY "${package}/${where}"
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE actual)
  if(NOT actual EQUAL status OR NOT output MATCHES "${output_pattern}" OR NOT errors MATCHES "${error_pattern}")
    message(SEND_ERROR "ufhost ${ARGN} in '${where}': status ${actual} (expected ${status})\n"
                       "standard output:\n${output}\nstandard error:\n${errors}")
  endif()
endfunction()

# The library one folder up is found; its locale library only when loaded
# first, as a host with its own has it loaded.
expect(. 0 "^${date}$" "^$" --locale-library ${stand_in} ${formula})
expect(. 2 "^$" "--locale-library" ${formula})
# --library takes the folder that holds the library, and says what it
# wants when the folder has none.
expect(tools 0 "^${date}$" "^$" --library .. --locale-library ../${stand_in} ${formula})
expect(tools 2 "^$" "is a folder without .*--library wants the library file or the folder that holds it"
       --library . ${formula})
