# Runs VALGRIND with the shipped suppression file SUPPRESSIONS on PROBE,
# the core as it is, which memcheck must pass without a report, and on
# FAULTY_PROBE, a copy of the core whose LoadUnits reads one block past the
# units it is given, which memcheck must report as an invalid read in
# text_blocks.cpp: the file lets the loads that may read past a terminator
# pass, and no other.
foreach(probe IN ITEMS PROBE FAULTY_PROBE)
  execute_process(COMMAND ${VALGRIND} -q --error-exitcode=99 --suppressions=${SUPPRESSIONS} ${${probe}}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE report)
  set(${probe}_STATUS "${status}")
  set(${probe}_REPORT "${report}")
endforeach()
if(NOT PROBE_STATUS EQUAL 0 OR NOT PROBE_REPORT STREQUAL "")
  message(FATAL_ERROR "memcheck reported the core as it is (exit status ${PROBE_STATUS}):\n${PROBE_REPORT}")
endif()
if(NOT FAULTY_PROBE_STATUS EQUAL 99 OR NOT FAULTY_PROBE_REPORT MATCHES "Invalid read of size 16"
   OR NOT FAULTY_PROBE_REPORT MATCHES "text_blocks\\.cpp:")
  message(FATAL_ERROR "memcheck did not report LoadUnits reading past a text (exit status "
    "${FAULTY_PROBE_STATUS}):\n${FAULTY_PROBE_REPORT}")
endif()
message(STATUS "memcheck passed the core and reported the faulty copy's read:\n${FAULTY_PROBE_REPORT}")
