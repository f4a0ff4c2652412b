# Installing the library for a host. `cmake --install` lays out the folder
# that scripts/package archives: the library and its resource modules, which
# go into the host's user-function folder, INSTALL.txt, the host program in
# tools/ to check an installation, and the locale-library stand-in apart in
# locale-library/, since a host normally has the maker's own; beside them
# the function reference functions.html.

if(WIN32)
  set(DTSTRING_PLATFORM win64)
  set(DTSTRING_LIBRARY_FILE dtstring.dll)
  set(DTSTRING_LOCALE_LIBRARY_FILE brennic-1-0.dll)
  set(DTSTRING_UFHOST_FILE ufhost.exe)
  set(DTSTRING_MODULE_SUFFIX .dll)
  set(DTSTRING_SLASH \\)
  set(DTSTRING_ARCHIVE_SUFFIX .zip)
  set(DTSTRING_NEWLINES DOS)
else()
  set(DTSTRING_PLATFORM linux-x86_64)
  set(DTSTRING_LIBRARY_FILE libdtstring.so)
  set(DTSTRING_LOCALE_LIBRARY_FILE libbrennic-1-0.so)
  set(DTSTRING_UFHOST_FILE ufhost)
  set(DTSTRING_MODULE_SUFFIX .so)
  set(DTSTRING_SLASH /)
  set(DTSTRING_ARCHIVE_SUFFIX .tar.gz)
  set(DTSTRING_NEWLINES UNIX)
  # libdtstring.so finds libbrennic-1-0.so beside itself, wherever the
  # folder is copied: in the build tree and once installed.
  set_target_properties(dtstring PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN")
endif()
# The resource modules' file names, in lines of INSTALL.txt's width.
set(DTSTRING_MODULE_FILES "   ")
set(line_length 3)
foreach(module IN LISTS DTSTRING_RESOURCE_MODULES)
  string(LENGTH " ${module}${DTSTRING_MODULE_SUFFIX}" length)
  math(EXPR next_length "${line_length} + ${length}")
  if(line_length GREATER 3 AND next_length GREATER 76)
    string(APPEND DTSTRING_MODULE_FILES "\n   ")
    set(line_length 3)
  endif()
  string(APPEND DTSTRING_MODULE_FILES " ${module}${DTSTRING_MODULE_SUFFIX}")
  math(EXPR line_length "${line_length} + ${length}")
endforeach()
# The installed folder's name in the archives, read by scripts/package.
set(DTSTRING_PACKAGE_NAME dtstring-${PROJECT_VERSION}-${DTSTRING_PLATFORM} CACHE INTERNAL "")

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

if(WIN32)
  set(DTSTRING_INSTALLING [[
Installing
  1. Copy @DTSTRING_LIBRARY_FILE@ and the resource modules mirzel<locale>@DTSTRING_MODULE_SUFFIX@ into the
     folder from which the host loads its user function libraries.
  2. The host's own brennic-1-0.dll stays as it is and is never replaced:
     do not copy locale-library\brennic-1-0.dll over it, nor into a folder
     that holds it. A host that has one needs nothing more.
  3. Only a host that has no brennic-1-0.dll gets
     locale-library\brennic-1-0.dll, copied beside the host's program or
     beside @DTSTRING_LIBRARY_FILE@. Beside @DTSTRING_LIBRARY_FILE@ it is found only when the
     host loads the library with LoadLibraryExW(full path, NULL,
     LOAD_WITH_ALTERED_SEARCH_PATH) or with
     LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS.
  To remove the library, delete the files copied in 1 (and 3).

Where each file is looked for
  brennic-1-0.dll is a static import of @DTSTRING_LIBRARY_FILE@, found by the Windows
  loader's search when the host loads the library; a brennic-1-0.dll that
  the host's process has loaded already is used whichever way. Under plain
  LoadLibraryW(full path) the loader looks in the host's program folder,
  the system folders, the current directory and the folders on PATH, not
  in the library's folder; when none has it, the load fails with Windows
  error 126. Under LOAD_WITH_ALTERED_SEARCH_PATH the library's folder takes
  the place of the host's program folder. Under
  LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS it
  looks in the library's folder, the host's program folder and the system
  folders, never in the current directory or on PATH.
  The resource modules are looked for only in @DTSTRING_LIBRARY_FILE@'s own folder, by
  the locale library, and read as data: their code, if any, never runs.

Checking an installation
  tools\@DTSTRING_UFHOST_FILE@ --library PATH FORMULA loads the library at PATH as a
  host does. --load picks the load call, to match the host's: plain (the
  default) is LoadLibraryW(full path), altered adds
  LOAD_WITH_ALTERED_SEARCH_PATH, dll-dir uses LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR
  | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS. Run it from the host's program folder
  to check the host's own brennic-1-0.dll with plain, or add --load altered
  when the stand-in sits beside the library. For example:
    tools\@DTSTRING_UFHOST_FILE@ --load altered --library "C:\Host\UserFunctions\@DTSTRING_LIBRARY_FILE@" "DTSToDateW(\"2004/02/29\")"
  prints 2004-02-29 (day 2453064); with no FORMULA it lists the catalog,
  and --locale 1031 shows the German description lines.
]])
else()
  set(DTSTRING_INSTALLING [[
Installing
  1. Copy @DTSTRING_LIBRARY_FILE@ and the resource modules mirzel<locale>@DTSTRING_MODULE_SUFFIX@ into the
     folder from which the host loads its user function libraries.
  2. The host's own libbrennic-1-0.so stays as it is and is never replaced:
     do not copy locale-library/libbrennic-1-0.so over it, nor into a
     folder that holds it, nor beside @DTSTRING_LIBRARY_FILE@ when the host has one. A
     host that has one needs nothing more.
  3. Only a host that has no libbrennic-1-0.so gets
     locale-library/libbrennic-1-0.so, copied beside @DTSTRING_LIBRARY_FILE@ or into a
     folder on the host's library path (LD_LIBRARY_PATH).
  To remove the library, delete the files copied in 1 (and 3).

Where each file is looked for
  libbrennic-1-0.so is a needed library of @DTSTRING_LIBRARY_FILE@, found by the
  dynamic loader when the host opens the library, however it does so: a
  libbrennic-1-0.so that the host's process has loaded already is used;
  else the loader looks in the folders of LD_LIBRARY_PATH, then in the
  library's own folder (its RUNPATH is $ORIGIN), then in the system's
  library folders (ld.so.cache, /lib, /usr/lib). When none has it, the
  load fails with "libbrennic-1-0.so: cannot open shared object file".
  The resource modules are looked for only in @DTSTRING_LIBRARY_FILE@'s own folder, by
  the locale library, and read as data: they are never loaded as code.

Checking an installation
  tools/@DTSTRING_UFHOST_FILE@ --library PATH FORMULA opens the library at PATH as a host
  does (dlopen with the path). For example:
    tools/@DTSTRING_UFHOST_FILE@ --library /opt/host/userfunctions/@DTSTRING_LIBRARY_FILE@ 'DTSToDateW("2004/02/29")'
  prints 2004-02-29 (day 2453064); with no FORMULA it lists the catalog,
  and --locale 1031 shows the German description lines.
]])
endif()
string(CONFIGURE "${DTSTRING_INSTALLING}" DTSTRING_INSTALLING @ONLY)

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/INSTALL.txt @ONLY CONTENT
"Date Time String User Function Library ${PROJECT_VERSION} (${DTSTRING_PLATFORM})

Files
  ${DTSTRING_LIBRARY_FILE}: the user function library that the host loads
  mirzel<locale>${DTSTRING_MODULE_SUFFIX}: resource modules, the description lines in
    further languages, named with the locale as a decimal number:
${DTSTRING_MODULE_FILES}
  INSTALL.txt: this text
  functions.html: the function reference for report designers, with a
    playground that runs the library in the browser on texts pasted into
    it; its summary of the eight functions is functions.html#summary
  tools${DTSTRING_SLASH}${DTSTRING_UFHOST_FILE}: a host program, to check an installation
  locale-library${DTSTRING_SLASH}${DTSTRING_LOCALE_LIBRARY_FILE}: a stand-in for the host maker's
    locale library, only for a host that has none

${DTSTRING_INSTALLING}
Languages
  A host that sets no product locale shows the English description lines,
  which the library carries itself. A host that sets a product locale shows
  the lines of that locale's module or, for a regional variant without
  one, of its language's module (2055, Swiss German, reads mirzel1031); when
  neither is there, the English lines are shown.

Debug information
  The archive ${DTSTRING_PACKAGE_NAME}-debug${DTSTRING_ARCHIVE_SUFFIX}
  holds FILE.debug for each program and library here that has debug
  information, in the same folders, and each of them names its FILE.debug
  (a .gnu_debuglink section). Unpacked over this folder, it puts every
  FILE.debug beside its file, where debuggers look for it.
"
NEWLINE_STYLE ${DTSTRING_NEWLINES})
install(FILES ${CMAKE_BINARY_DIR}/INSTALL.txt DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/functions.html DESTINATION .)
