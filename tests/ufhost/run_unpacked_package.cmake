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

include("${CMAKE_CURRENT_LIST_DIR}/expect_run.cmake")

# Runs tools/ufhost with ARGN from the folder `where` inside the package.
function(expect where status output_pattern error_pattern)
  expect_run("${package}/tools/${ufhost_name}" "${package}/${where}" ${status} "${output_pattern}"
            "${error_pattern}" ${ARGN})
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

# --about names what was loaded from where. The stand-in is recognised by
# its bytes; a locale library that differs (here the stand-in with one more
# byte, which loads as before) is not it.
# The build: version, commit, and BuildDate (Windows) or build ID (Linux).
set(build "file version: [0-9]+[.][0-9]+[.][0-9]+\r?\ncommit: [0-9a-f]+(-dirty)?\r?\n(BuildDate: [0-9]|BuildDate: [^\n]*\nbuild ID: [0-9a-f]+\r?\n)")
set(folder "unpacked package é[/\\\\]")
set(library_line "^library: [^\n]*${folder}[^\n]*dtstring[^\n]*\n")
set(locale_library_line "locale library: [^\n]*${folder}locale-library[/\\\\]${locale_library_name}\r?\n")
set(module_line "resource module: mirzel1036[.a-z]+ \\([^\n]*${folder}mirzel1036[.a-z]+\\)\r?\n")
expect(. 0 "${library_line}.*${build}.*${locale_library_line}stand-in: yes.*product locale: 1036\r?\n${module_line}load call: [^\n]+\r?\n$"
       "^$" --locale-library ${stand_in} --about --locale 1036)
file(MAKE_DIRECTORY "${package}/host")
file(COPY_FILE "${LOCALE_LIBRARY}" "${package}/host/${locale_library_name}")
file(APPEND "${package}/host/${locale_library_name}" " ")
# Without a module for the locale, both the report and standard error say
# that the lines are the library's English.
expect(. 0 "stand-in: no.*resource module: none found: no resource module for locale 1031 \\(mirzel1031[.a-z]+\\)"
       "no resource module for locale 1031 \\(mirzel1031[.a-z]+\\) beside the library: the description lines are the library's English"
       --locale-library host/${locale_library_name} --about --locale 1031)

# ufhost copied into a host's folder, beside the host's own locale library
# and away from any package: the only file to compare with would be that
# locale library itself, so the report cannot tell.
set(host "${WORK}/host folder é")
file(REMOVE_RECURSE "${host}")
file(MAKE_DIRECTORY "${host}")
file(COPY "${LIBRARY}" "${UFHOST}" "${package}/host/${locale_library_name}" DESTINATION "${host}")
expect_run("${host}/${ufhost_name}" "${host}" 0
          "stand-in: cannot tell: no locale-library[/\\\\]${locale_library_name} of the package one folder above this ufhost"
          "^$" --locale-library ${locale_library_name} --about)
