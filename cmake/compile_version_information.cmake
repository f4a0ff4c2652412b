# Writes and compiles a Windows binary's version information, run with
# `cmake -P` just before the binary is linked: "BuildDate" is the time of
# that link, or SOURCE_DATE_EPOCH when it is set (string(TIMESTAMP) reads
# it), so that a build can be reproduced.
# -DTEMPLATE= -DOUTPUT= -DRC_COMPILER= -DVERSION=<major.minor.patch>
# -DFILE_NAME= -DINTERNAL_NAME= -DFILE_TYPE=VFT_DLL|VFT_APP -DFILE_DESCRIPTION=
# -DCOPYRIGHT=
string(TIMESTAMP BUILD_DATE "%Y/%m/%d:%H:%M:%S" UTC)
string(REPLACE "." ";" parts "${VERSION}")
list(GET parts 0 VERSION_MAJOR)
list(GET parts 1 VERSION_MINOR)
list(GET parts 2 VERSION_PATCH)
configure_file("${TEMPLATE}" "${OUTPUT}.rc" @ONLY)
execute_process(COMMAND "${RC_COMPILER}" -O coff -i "${OUTPUT}.rc" -o "${OUTPUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${RC_COMPILER} failed on ${OUTPUT}.rc: ${result}")
endif()
