# The Windows library's version information, compiled at every link of the
# library by cmake/compile_version_information.cmake.

# Writes and compiles the version information just before `target` is
# linked and links the object in. A link happens only when something of
# the library changed, so a build with no change stays a build with no work.
function(dtstring_link_version_information target)
  set(template ${PROJECT_SOURCE_DIR}/resources/version_information.rc.in)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/version_information.o)
  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${template} -DOUTPUT=${object} -DRC_COMPILER=${CMAKE_RC_COMPILER}
            -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/compile_version_information.cmake
    VERBATIM)
  target_link_options(${target} PRIVATE ${object})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${template})
endfunction()
