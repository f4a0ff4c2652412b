# The release identity of every shipped binary, compiled at each of its
# links by cmake/compile_version_information.cmake: a Windows binary's
# version information, an ELF binary's package metadata note. The
# copyright line is read from LICENSE, the one place it is written.
include(${CMAKE_CURRENT_LIST_DIR}/release_identity.cmake)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE DTSTRING_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT DTSTRING_COPYRIGHT)
  message(FATAL_ERROR "LICENSE holds no copyright line")
endif()
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

# Writes and compiles the release identity just before `target` is linked
# and links the object in. A link happens only when something of the
# binary changed, so a build with no change stays a build with no work.
function(dtstring_link_version_information target description)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_information.o)
  if(WIN32)
    set(template ${PROJECT_SOURCE_DIR}/resources/version_information.rc.in)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set(file_type VFT_APP)
    else()
      set(file_type VFT_DLL)
    endif()
    set(platform_options -DCOMPILER=${CMAKE_RC_COMPILER} -DFILE_NAME=$<TARGET_FILE_NAME:${target}>
        -DINTERNAL_NAME=$<TARGET_FILE_BASE_NAME:${target}> -DFILE_TYPE=${file_type}
        -DFILE_DESCRIPTION=${description} -DCOPYRIGHT=${DTSTRING_COPYRIGHT})
  else()
    set(template ${PROJECT_SOURCE_DIR}/resources/release_note.s.in)
    set(platform_options -DCOMPILER=${CMAKE_C_COMPILER} -DNAME=${PROJECT_NAME})
  endif()
  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DTEMPLATE=${template} -DOUTPUT=${object}
            -DVERSION=${PROJECT_VERSION} ${platform_options}
            -P ${PROJECT_SOURCE_DIR}/cmake/compile_version_information.cmake
    VERBATIM)
  target_link_options(${target} PRIVATE ${object})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${template})
endfunction()
