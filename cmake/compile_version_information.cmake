# Writes and compiles a binary's release identity, run with `cmake -P` just
# before the binary is linked. A Windows binary gets its version
# information: "BuildDate" is the time of that link, or SOURCE_DATE_EPOCH
# when it is set (string(TIMESTAMP) reads it), so that a build can be
# reproduced, and "SourceRevision" the commit. An ELF binary gets the
# package metadata note, the JSON object {"name":NAME,"version":VERSION,
# "commit":COMMIT}, which `readelf -n` prints as text and a program finds
# among its PT_NOTE segments.
# -DSOURCE_DIR= -DTEMPLATE= -DOUTPUT= -DCOMPILER= -DVERSION=<major.minor.patch>
# ELF only: -DNAME=<package name>
# Windows only: -DFILE_NAME= -DINTERNAL_NAME= -DFILE_TYPE=VFT_DLL|VFT_APP
# -DFILE_DESCRIPTION= -DCOPYRIGHT=
include(${CMAKE_CURRENT_LIST_DIR}/release_identity.cmake)
dtstring_source_commit(${SOURCE_DIR} COMMIT)
string(TIMESTAMP BUILD_DATE "%Y/%m/%d:%H:%M:%S" UTC)
string(REPLACE "." ";" parts "${VERSION}")
list(GET parts 0 VERSION_MAJOR)
list(GET parts 1 VERSION_MINOR)
list(GET parts 2 VERSION_PATCH)
if(TEMPLATE MATCHES "[.]rc[.]in$")
  configure_file("${TEMPLATE}" "${OUTPUT}.rc" @ONLY)
  set(command "${COMPILER}" -O coff -i "${OUTPUT}.rc" -o "${OUTPUT}")
else()
  # The version and the commit hold no character that JSON escapes.
  set(note "{\"name\":\"${NAME}\",\"version\":\"${VERSION}\",\"commit\":\"${COMMIT}\"}")
  string(LENGTH "${note}" length)
  math(EXPR PACKAGE_NOTE_SIZE "${length} + 1")
  # The assembler's string takes each quotation mark escaped.
  string(REPLACE "\"" "\\\"" PACKAGE_NOTE_TEXT "${note}")
  configure_file("${TEMPLATE}" "${OUTPUT}.s" @ONLY)
  set(command "${COMPILER}" -c -x assembler "${OUTPUT}.s" -o "${OUTPUT}")
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${COMPILER} failed on ${OUTPUT}: ${result}")
endif()
