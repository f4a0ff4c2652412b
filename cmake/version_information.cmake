# The version information of every Windows binary, compiled at each of its
# links by cmake/compile_version_information.cmake. The copyright line is
# the one of LICENSE.
set(DTSTRING_COPYRIGHT "Copyright (c) 2026 the Date Time String User Function Library authors")

# Writes and compiles the version information just before `target` is
# linked and links the object in. A link happens only when something of
# the binary changed, so a build with no change stays a build with no work.
function(dtstring_link_version_information target description)
  set(template ${PROJECT_SOURCE_DIR}/resources/version_information.rc.in)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_information.o)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(file_type VFT_APP)
  else()
    set(file_type VFT_DLL)
  endif()
  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${template} -DOUTPUT=${object} -DRC_COMPILER=${CMAKE_RC_COMPILER}
            -DVERSION=${PROJECT_VERSION} -DFILE_NAME=$<TARGET_FILE_NAME:${target}>
            -DINTERNAL_NAME=$<TARGET_FILE_BASE_NAME:${target}> -DFILE_TYPE=${file_type}
            -DFILE_DESCRIPTION=${description} -DCOPYRIGHT=${DTSTRING_COPYRIGHT}
            -P ${PROJECT_SOURCE_DIR}/cmake/compile_version_information.cmake
    VERBATIM)
  target_link_options(${target} PRIVATE ${object})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${template})
endfunction()
