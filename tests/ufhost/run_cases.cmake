# Runs ufhost (under EMULATOR, if any) on each case of CASES and checks its
# exit status and what it wrote; reports every case that differs at once.
#
#   ufhost_case(NAME ARGS ... [STDIN text] [WORKDIR dir] [ENV VAR=value ...] STATUS n
#               [STDOUT exact] [STDOUT_MATCHES regex] [STDERR_MATCHES regex])
#
# STDOUT is the whole standard output without its last line end; line ends
# are compared without carriage returns. The variables CR, LF, TAB and
# SOH (byte 1), VT (byte 11) and DEL (byte 127) serve for standard input.
string(ASCII 13 CR)
string(ASCII 10 LF)
string(ASCII 9 TAB)
string(ASCII 1 SOH)
string(ASCII 11 VT)
string(ASCII 127 DEL)
set(failures "")
set(case_count 0)

function(ufhost_case name)
  cmake_parse_arguments(CASE "" "STDIN;WORKDIR;STATUS;STDOUT;STDOUT_MATCHES;STDERR_MATCHES" "ARGS;ENV" ${ARGN})
  # A keyword given "" is left undefined: STDIN "" and STDOUT "" are empty
  # texts.
  foreach(keyword IN LISTS CASE_KEYWORDS_MISSING_VALUES)
    set(CASE_${keyword} "")
  endforeach()
  set(input "")
  if(DEFINED CASE_STDIN)
    set(input_file "${SCRATCH}/${name}.txt")
    file(WRITE "${input_file}" "${CASE_STDIN}")
    set(input INPUT_FILE "${input_file}")
  endif()
  if(NOT DEFINED CASE_WORKDIR)
    set(CASE_WORKDIR "${SCRATCH}")
  endif()
  set(environment "")
  if(DEFINED CASE_ENV)
    set(environment ${CMAKE_COMMAND} -E env ${CASE_ENV})
  endif()
  execute_process(COMMAND ${environment} ${EMULATOR} ${UFHOST} ${CASE_ARGS} ${input} WORKING_DIRECTORY "${CASE_WORKDIR}"
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  string(REPLACE "\r" "" output "${output}")
  string(REPLACE "\r" "" errors "${errors}")
  string(REGEX REPLACE "\n$" "" output "${output}")
  set(wrong "")
  if(NOT status STREQUAL CASE_STATUS)
    string(APPEND wrong " exit status ${status}, not ${CASE_STATUS};")
  endif()
  if(DEFINED CASE_STDOUT AND NOT output STREQUAL CASE_STDOUT)
    string(APPEND wrong " standard output not as expected;")
  endif()
  if(DEFINED CASE_STDOUT_MATCHES AND NOT output MATCHES "${CASE_STDOUT_MATCHES}")
    string(APPEND wrong " standard output does not match;")
  endif()
  if(DEFINED CASE_STDERR_MATCHES AND NOT errors MATCHES "${CASE_STDERR_MATCHES}")
    string(APPEND wrong " standard error does not match;")
  endif()
  if(wrong)
    set(failures "${failures}\n${name}:${wrong}\n  standard output: ${output}\n  standard error: ${errors}"
        PARENT_SCOPE)
  endif()
  math(EXPR count "${case_count} + 1")
  set(case_count ${count} PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY "${SCRATCH}")
include("${CASES}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${case_count} cases as expected")
