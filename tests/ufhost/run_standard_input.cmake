# Runs ufhost - on INPUT and checks the line-up: exactly one line on
# standard output for each input line, in order (an empty one for the blank
# line 2, "error: ..." for the bad line 3), the bad line named with its
# number on standard error, and a non-zero exit status.
execute_process(COMMAND ${EMULATOR} ${UFHOST} - INPUT_FILE ${INPUT}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
string(REPLACE "\r" "" output "${output}")
set(expected "2004-02-29 (day 2453064)\n\nerror: column 24: expected ',' or ')'\n4950725\nerror: DTSToDateW: argument 1 must be a String, not a Number\n2004-02-29 (day 2453064)\n")
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "standard output was:\n${output}\nexpected:\n${expected}")
endif()
if(NOT errors MATCHES "line 3: column 24: expected ',' or '\\)'.*line 5: DTSToDateW: argument 1 must be a String")
  message(FATAL_ERROR "standard error was:\n${errors}")
endif()
if(NOT status EQUAL 1)
  message(FATAL_ERROR "ufhost - ended with status ${status}, not 1, despite bad lines")
endif()
