# Runs ufhost - on INPUT and checks its lines: one result for each good
# formula, blank lines skipped, the bad line 3 named on standard error, and
# a non-zero exit status.
execute_process(COMMAND ${EMULATOR} ${UFHOST} - INPUT_FILE ${INPUT}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
string(REPLACE "\r" "" output "${output}")
set(expected "2004-02-29 (day 2453064)\n4950725\n")
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "standard output was:\n${output}\nexpected:\n${expected}")
endif()
if(NOT errors MATCHES "line 3: column 24: expected ',' or '\\)'")
  message(FATAL_ERROR "standard error was:\n${errors}")
endif()
if(status EQUAL 0)
  message(FATAL_ERROR "ufhost - ended with status 0 despite a bad line")
endif()
