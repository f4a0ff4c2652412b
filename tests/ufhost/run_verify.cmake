# ufhost --verify as a user runs it from an unpacked package, in a folder
# whose name holds a space and a non-ASCII letter: tools/ufhost, the
# library and its documentation in include/, with SHA256SUMS.txt of all
# three. Each run's status and output, after each change to the package.
# -DUFHOST= -DEMULATOR= -DLIBRARY= -DHEADER= -DWORK=
set(package "${WORK}/verified package é")
file(REMOVE_RECURSE "${package}")
file(MAKE_DIRECTORY "${package}/tools" "${package}/include")
file(COPY "${UFHOST}" DESTINATION "${package}/tools")
file(COPY "${LIBRARY}" DESTINATION "${package}")
file(COPY "${HEADER}" DESTINATION "${package}/include")
get_filename_component(ufhost_name "${UFHOST}" NAME)
get_filename_component(library_name "${LIBRARY}" NAME)
get_filename_component(header_name "${HEADER}" NAME)
set(files "${library_name}" "include/${header_name}" "tools/${ufhost_name}")
set(manifest "")
foreach(file ${files})
  file(SHA256 "${package}/${file}" sum)
  string(APPEND manifest "${sum}  ${file}\n")
endforeach()
file(WRITE "${package}/SHA256SUMS.txt" "${manifest}")

include("${CMAKE_CURRENT_LIST_DIR}/expect_run.cmake")
# Runs tools/ufhost --verify (and ARGN) from the folder `where`.
function(expect where status output_pattern error_pattern)
  expect_run("${package}/tools/${ufhost_name}" "${where}" ${status} "${output_pattern}" "${error_pattern}" --verify
             ${ARGN})
endfunction()

string(REPLACE "." "[.]" library "${library_name}")
string(REPLACE "." "[.]" ufhost "tools/${ufhost_name}")
# From any folder, the package is the one above tools/.
expect("${package}" 0 "^${library}: OK\ninclude/dtstring[.]h: OK\n${ufhost}: OK\nevery file is as released: 3 OK" "^$")
expect("${WORK}" 0 "every file is as released: 3 OK against SHA256SUMS[.]txt\n$" "^$")
expect("${package}" 2 "^$" "--verify takes no other argument" "${library_name}")

# A changed byte, an extra file and a missing one.
file(READ "${package}/include/${header_name}" header)
string(SUBSTRING "${header}" 1 -1 header)
file(WRITE "${package}/include/${header_name}" "x${header}")
expect("${package}" 1 "include/dtstring[.]h: MISMATCH.*NOT as released: 2 OK, 1 MISMATCH" "")
file(WRITE "${package}/include/${header_name}.orig" "")
expect("${package}" 1 "include/dtstring[.]h[.]orig: EXTRA.*1 MISMATCH, 1 EXTRA" "")
file(REMOVE "${package}/${library_name}")
expect("${package}" 1 "^${library}: MISSING\n.*1 OK, 1 MISMATCH, 1 MISSING, 1 EXTRA against" "")

# No manifest, or one with a line that is not a sum.
file(WRITE "${package}/SHA256SUMS.txt" "${manifest}not a line\n")
expect("${package}" 2 "^$" "SHA256SUMS[.]txt line 4 is not")
file(REMOVE "${package}/SHA256SUMS.txt")
expect("${package}" 2 "^$" "cannot read .*verified package é.*SHA256SUMS[.]txt")
