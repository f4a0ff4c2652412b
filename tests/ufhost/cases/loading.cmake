# The library beside ufhost from any current folder, and a library without
# one of its ten entry points, refused by name.
ufhost_case(from_the_build_folder WORKDIR "${BUILD_ROOT}" ARGS [[DTSToDateW("2004/02/29")]] STATUS 0
            STDOUT "2004-02-29 (day 2453064)")
ufhost_case(from_the_root_folder WORKDIR "/" ARGS [[DTSToDateW("2004/02/29")]] STATUS 0
            STDOUT "2004-02-29 (day 2453064)")
foreach(entry UFInitialize UFTerminate UFGetVersion UFStartJob UFEndJob UFSetProductLocale
              UF12GetFunctionDefinitions UF12CallFunction UF12CallMemCalcFunction UF12ErrorRecovery)
  ufhost_case(without_${entry} ARGS --library "${PARTIAL_LIBRARIES}/without_${entry}${LIBRARY_SUFFIX}"
              [[DTSToDateW("2004/02/29")]] STATUS 2
              STDERR_MATCHES "is not a user function library: missing entry point\\(s\\): ${entry}\n")
endforeach()
