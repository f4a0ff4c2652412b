# Failures other than a formula's own, here an allocation that fails while
# a formula is read (FAILING_ALLOCATION, preloaded): the formula's line
# says so with the reason, standard error names the formula, the other
# formulas are evaluated and the run fails.
#
# The limit lies above the standard streams' buffers (32 KB) and between
# what the formula's 8-bit copies take (under 2 bytes a character, their
# growth included) and what its 16-bit text takes while it grows (about 4
# bytes a character for this length, just past a doubling of its room).
set(length 28673)
math(EXPR limit "3 * ${length}")
string(REPEAT "0" ${length} long_text)
# The loader splits LD_PRELOAD at spaces as well as colons, so the library
# is preloaded by its file name and found in its folder through
# LD_LIBRARY_PATH, which is split at colons and semicolons alone.
get_filename_component(preload_folder "${FAILING_ALLOCATION}" DIRECTORY)
get_filename_component(preload_name "${FAILING_ALLOCATION}" NAME)
if(preload_folder MATCHES "[:;]")
  message(FATAL_ERROR "cannot preload from a folder whose path holds ':' or ';': ${preload_folder}")
endif()
set(failing LD_PRELOAD=${preload_name} "LD_LIBRARY_PATH=${preload_folder}" FAILING_ALLOCATIONS_FROM=${limit})
ufhost_case(allocation_fails ENV ${failing} ARGS "DTSToDateW(\"${long_text}\")" "DTSToDateW(\"2004/02/29\")"
            STATUS 1 STDOUT_MATCHES "^error: cannot evaluate: [^\n]*[a-z][^\n]*\n2004-02-29 \\(day 2453064\\)$"
            STDERR_MATCHES "^ufhost: 'DTSToDateW\\(\"0+\"\\)': cannot evaluate: [^\n]*[a-z]")
ufhost_case(allocation_fails_on_standard_input ENV ${failing} ARGS - STDIN "DTSToDateW(\"${long_text}\")\n7\n"
            STATUS 1 STDOUT_MATCHES "^error: cannot evaluate: [^\n]*[a-z][^\n]*\n7$"
            STDERR_MATCHES "^ufhost: line 1: cannot evaluate: [^\n]*[a-z]")
# An allocation that fails outside any formula, here while --about reads
# the locale library and the package's copy (larger than the limit) to
# compare their bytes: no report, the reason on standard error, and the
# run fails.
include("${CMAKE_CURRENT_LIST_DIR}/package_copy.cmake")
lay_out_package("${SCRATCH}/package")
math(EXPR copy_length "2 * ${limit}")
string(REPEAT "0" ${copy_length} copy_bytes)
file(WRITE "${package_locale_library}" "${copy_bytes}")
block(PROPAGATE failures case_count)
  set(UFHOST "${package_ufhost}")
  ufhost_case(allocation_fails_in_about ENV ${failing} ARGS --library "${LIBRARY}" --about STATUS 1 STDOUT ""
              STDERR_MATCHES "^ufhost: [^\n]*[a-z]")
endblock()
