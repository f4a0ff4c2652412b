# Installing the library for a host: the library, the locale library and
# the resource modules side by side in one folder, with a short text on how
# a host installs them. `cmake --install` lays the folder out; in the
# Windows build `cpack -G ZIP` packs it.

if(WIN32)
  set(DTSTRING_PLATFORM win64)
  set(DTSTRING_FILES dtstring.dll brennic-1-0.dll mirzel1031.dll)
  set(DTSTRING_MODULE_PATTERN mirzel<locale>.dll)
  set(DTSTRING_NEWLINES DOS)
else()
  set(DTSTRING_PLATFORM linux-x86_64)
  set(DTSTRING_FILES libdtstring.so libbrennic-1-0.so mirzel1031.so)
  set(DTSTRING_MODULE_PATTERN mirzel<locale>.so)
  set(DTSTRING_NEWLINES UNIX)
  # libdtstring.so finds libbrennic-1-0.so beside itself, wherever the
  # folder is copied: in the build tree and once installed.
  set_target_properties(dtstring PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN")
endif()
list(GET DTSTRING_FILES 0 DTSTRING_LIBRARY_FILE)
list(GET DTSTRING_FILES 1 DTSTRING_LOCALE_LIBRARY_FILE)
list(GET DTSTRING_FILES 2 DTSTRING_GERMAN_FILE)

# Import libraries are of no use to a host.
install(TARGETS dtstring brennic ${DTSTRING_RESOURCE_MODULES}
  RUNTIME DESTINATION .
  LIBRARY DESTINATION .
  ARCHIVE DESTINATION lib EXCLUDE_FROM_ALL)

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/INSTALL.txt @ONLY CONTENT
"Date Time String User Function Library ${PROJECT_VERSION} (${DTSTRING_PLATFORM})

Files
  ${DTSTRING_LIBRARY_FILE}: the user function library that the host loads
  ${DTSTRING_LOCALE_LIBRARY_FILE}: the locale library that it uses
  ${DTSTRING_GERMAN_FILE}: the German description lines (locale 1031)

Installing
  Copy the three files together into the folder from which the host loads
  its user function libraries, and keep them together: the library finds
  the locale library and the resource modules only in its own folder, never
  in the current directory or on the search path. To remove the library,
  delete the three files.

Languages
  A host that sets no product locale shows the English description lines,
  which the library carries itself. A host that sets the product locale
  1031 shows the German lines. For a locale without a resource module, or
  with ${DTSTRING_GERMAN_FILE} removed, the English lines are shown. A further
  language is added as ${DTSTRING_MODULE_PATTERN} beside the library, named with
  the locale as a decimal number; resource modules are read as data only.
"
NEWLINE_STYLE ${DTSTRING_NEWLINES})
install(FILES ${CMAKE_BINARY_DIR}/INSTALL.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME dtstring)
set(CPACK_PACKAGE_VENDOR "dtstring maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Date Time String User Function Library")
set(CPACK_PACKAGE_FILE_NAME dtstring-${PROJECT_VERSION}-${DTSTRING_PLATFORM})
include(CPack)

# The function reference for report designers, beside INSTALL.txt.
install(FILES ${CMAKE_BINARY_DIR}/functions.html DESTINATION .)
