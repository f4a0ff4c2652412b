# Installing the library for a host. `cmake --install` lays out the folder
# that scripts/package archives: the library and its resource modules, which
# go into the host's user-function folder, INSTALL.txt, the host program in
# tools/ to check an installation, and the locale-library stand-in apart in
# locale-library/, since a host normally has the maker's own; beside them
# the function reference functions.html.

# The oldest glibc the Linux binaries run on: the highest GLIBC_ symbol
# version they need (dladdr, dlopen and dlsym moved into libc in 2.34),
# checked against the built binaries by the package check.
set(DTSTRING_MINIMUM_GLIBC "2.34")

if(WIN32)
  set(DTSTRING_PLATFORM win64)
  set(DTSTRING_INSTALL_TEXT windows)
  set(DTSTRING_MODULE_SUFFIX .dll)
  set(DTSTRING_NEWLINES DOS)
  set(DTSTRING_LINE_END "\r\n")
else()
  set(DTSTRING_PLATFORM linux-x86_64)
  set(DTSTRING_INSTALL_TEXT linux)
  set(DTSTRING_MODULE_SUFFIX .so)
  set(DTSTRING_NEWLINES UNIX)
  set(DTSTRING_LINE_END "\n")
  # libdtstring.so finds libbrennic-1-0.so beside itself, wherever the
  # folder is copied: in the build tree and once installed.
  set_target_properties(dtstring PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN")
endif()
# The resource modules' file names, in lines of INSTALL.txt's width; the
# line ends inside a value are INSTALL.txt's own, since configure_file
# converts only the template's.
set(DTSTRING_MODULE_FILES "   ")
set(line_length 3)
foreach(module IN LISTS DTSTRING_RESOURCE_MODULES)
  string(LENGTH " ${module}${DTSTRING_MODULE_SUFFIX}" length)
  math(EXPR next_length "${line_length} + ${length}")
  if(line_length GREATER 3 AND next_length GREATER 76)
    string(APPEND DTSTRING_MODULE_FILES "${DTSTRING_LINE_END}   ")
    set(line_length 3)
  endif()
  string(APPEND DTSTRING_MODULE_FILES " ${module}${DTSTRING_MODULE_SUFFIX}")
  math(EXPR line_length "${line_length} + ${length}")
endforeach()
# The installed folder's name in the archives, read by scripts/package.
set(DTSTRING_PACKAGE_NAME dtstring-${PROJECT_VERSION}-${DTSTRING_PLATFORM} CACHE INTERNAL "")
# The commit INSTALL.txt names, as the binaries do at their links: a
# package is configured and built from nothing in one go, and
# scripts/package checks that the binaries and the SBOM name the same.
dtstring_source_commit(${PROJECT_SOURCE_DIR} DTSTRING_COMMIT)
set(DTSTRING_COMMIT ${DTSTRING_COMMIT} CACHE INTERNAL "")

# Import libraries are of no use to a host.
install(TARGETS dtstring ${DTSTRING_RESOURCE_MODULES}
  RUNTIME DESTINATION .
  LIBRARY DESTINATION .
  ARCHIVE DESTINATION lib EXCLUDE_FROM_ALL)
install(TARGETS brennic
  RUNTIME DESTINATION locale-library
  LIBRARY DESTINATION locale-library
  ARCHIVE DESTINATION lib EXCLUDE_FROM_ALL)
install(TARGETS ufhost RUNTIME DESTINATION tools)

# INSTALL.txt, one text for each platform's loader; the Linux one is
# installed last, below.
configure_file(${CMAKE_CURRENT_LIST_DIR}/install/INSTALL-${DTSTRING_INSTALL_TEXT}.txt.in ${CMAKE_BINARY_DIR}/INSTALL.txt
  @ONLY NEWLINE_STYLE ${DTSTRING_NEWLINES})
if(WIN32)
  install(FILES ${CMAKE_BINARY_DIR}/INSTALL.txt DESTINATION .)
endif()
if(NOT WIN32)
  # For an integrator who runs the host under valgrind memcheck.
  install(FILES ${PROJECT_SOURCE_DIR}/valgrind/dtstring.supp DESTINATION .)
endif()
install(FILES ${CMAKE_BINARY_DIR}/functions.html DESTINATION .)
# The host's contract and the example hosts, for a developer who calls the
# library from a program.
install(FILES ${PROJECT_SOURCE_DIR}/include/dtstring.h DESTINATION include)
install(FILES ${PROJECT_SOURCE_DIR}/examples/host.c ${PROJECT_SOURCE_DIR}/examples/host.py
  ${PROJECT_SOURCE_DIR}/examples/Host.cs DESTINATION examples)
if(NOT WIN32)
  # The Linux INSTALL.txt's requirements: the symbol versions that the
  # installed binaries need from the system's libraries, read from them
  # once every one is in place.
  install(CODE "execute_process(COMMAND /usr/bin/python3 [[${PROJECT_SOURCE_DIR}/scripts/lib/symbol_versions.py]]
    [[${CMAKE_BINARY_DIR}/INSTALL.txt]] \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\" COMMAND_ERROR_IS_FATAL ANY)")
endif()
