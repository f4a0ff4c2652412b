# The library beside ufhost from any current folder, and a library without
# one of its ten entry points, refused by name. ENTRY_POINTS are the
# library's exports (its version script), so these cases hold ufhost's own
# list equal to them: it loads the library, and it asks for each export.
ufhost_case(from_the_build_folder WORKDIR "${BUILD_ROOT}" ARGS [[DTSToDateW("2004/02/29")]] STATUS 0
            STDOUT "2004-02-29 (day 2453064)")
ufhost_case(from_the_root_folder WORKDIR "/" ARGS [[DTSToDateW("2004/02/29")]] STATUS 0
            STDOUT "2004-02-29 (day 2453064)")
string(REPLACE "," ";" entry_points "${ENTRY_POINTS}")
if(NOT entry_points)
  message(FATAL_ERROR "ENTRY_POINTS names no entry point")
endif()
foreach(entry IN LISTS entry_points)
  ufhost_case(without_${entry} ARGS --library "${PARTIAL_LIBRARIES}/without_${entry}${LIBRARY_SUFFIX}"
              [[DTSToDateW("2004/02/29")]] STATUS 2
              STDERR_MATCHES "is not a user function library: missing entry point\\(s\\): ${entry}\n")
endforeach()
