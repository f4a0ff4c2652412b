# The Windows library's version information, compiled at every link of the
# library: "BuildDate" is the time of that link, or SOURCE_DATE_EPOCH when
# it is set (string(TIMESTAMP) reads it), so that a build can be reproduced.
# Included by the project, this file defines the function that adds the
# step to a target; run with `cmake -P`, it is the step itself.

if(CMAKE_SCRIPT_MODE_FILE)
  # -DTEMPLATE= -DOUTPUT= -DRC_COMPILER= -DVERSION=<major.minor.patch>
  string(TIMESTAMP BUILD_DATE "%Y/%m/%d:%H:%M:%S" UTC)
  string(REPLACE "." ";" parts "${VERSION}")
  list(GET parts 0 VERSION_MAJOR)
  list(GET parts 1 VERSION_MINOR)
  list(GET parts 2 VERSION_PATCH)
  configure_file(${TEMPLATE} ${OUTPUT}.rc @ONLY)
  execute_process(COMMAND ${RC_COMPILER} -O coff -i ${OUTPUT}.rc -o ${OUTPUT} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${RC_COMPILER} failed on ${OUTPUT}.rc: ${result}")
  endif()
  return()
endif()

# Writes and compiles the version information just before `target` is
# linked and links the object in. A link happens only when something of
# the library changed, so a build with no change stays a build with no work.
function(dtstring_link_version_information target)
  set(template ${PROJECT_SOURCE_DIR}/resources/version_information.rc.in)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/version_information.o)
  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${template} -DOUTPUT=${object} -DRC_COMPILER=${CMAKE_RC_COMPILER}
            -DVERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    VERBATIM)
  target_link_options(${target} PRIVATE ${object})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${template})
endfunction()
