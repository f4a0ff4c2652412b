# expect_run(program where status output_pattern error_pattern ARGN): runs
# the ufhost `program` (under EMULATOR, where one is set) with ARGN from
# the folder `where`, and reports an error unless it ends with `status`
# and its standard output (carriage returns left out) and standard error
# match the patterns.
function(expect_run program where status output_pattern error_pattern)
  execute_process(COMMAND ${EMULATOR} "${program}" ${ARGN}
                  WORKING_DIRECTORY "${where}"
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE actual)
  string(REPLACE "\r" "" output "${output}")
  if(NOT actual EQUAL status OR NOT output MATCHES "${output_pattern}" OR NOT errors MATCHES "${error_pattern}")
    message(SEND_ERROR "${program} ${ARGN} in '${where}': status ${actual} (expected ${status})\n"
                       "standard output:\n${output}\nstandard error:\n${errors}")
  endif()
endfunction()
