# Cross build for 64-bit Windows: Debian's clang 14 and lld targeting
# x86_64-w64-mingw32, on Debian's mingw-w64 headers and C runtime and the
# posix-thread gcc-mingw runtime libraries (libgcc, libstdc++, winpthreads).
# lld writes the CodeView debug information of a build into PDB files,
# which Windows debuggers read. The test programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOOLCHAIN_TARGET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET ${TOOLCHAIN_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${TOOLCHAIN_TARGET})
set(CMAKE_SYSROOT /usr/${TOOLCHAIN_TARGET})
set(CMAKE_RC_COMPILER ${TOOLCHAIN_TARGET}-windres)
set(CMAKE_DLLTOOL ${TOOLCHAIN_TARGET}-dlltool)
# Archives of link-time-optimised objects need LLVM's archiver for their
# symbol index.
set(CMAKE_AR llvm-ar-14)
set(CMAKE_RANLIB llvm-ranlib-14)

# clang does not find the runtime of Debian's gcc-mingw-w64 by itself (its
# folder is named "12-posix"), so its C++ headers and its libraries are
# named here, ahead of the sysroot's.
set(DTSTRING_MINGW_RUNTIME_DIR /usr/lib/gcc/${TOOLCHAIN_TARGET}/12-posix)
set(cxx_headers "${DTSTRING_MINGW_RUNTIME_DIR}/include/c++")
string(JOIN " " CMAKE_CXX_FLAGS_INIT "-stdlib++-isystem \"${cxx_headers}\""
       "-stdlib++-isystem \"${cxx_headers}/${TOOLCHAIN_TARGET}\"" "-stdlib++-isystem \"${cxx_headers}/backward\"")
# Debug information (CodeView, cmake/debug_information.cmake) is written by
# lld into a PDB file beside each binary (NAME.pdb for NAME.dll), which the
# binary's debug record names by file name alone. The record's GUID and the
# binary's time stamp are hashes of the content, so that a build can be
# reproduced; relative paths in the PDB are taken from C:/dtstring.
set(CMAKE_C_FLAGS_INIT -g)
string(APPEND CMAKE_CXX_FLAGS_INIT " -g")
string(JOIN " " linker_flags -fuse-ld=lld "-L\"${DTSTRING_MINGW_RUNTIME_DIR}\"" -Wl,--pdb= -Wl,--Xlink=-pdbaltpath:%_PDB%
       -Wl,--Xlink=-pdbsourcepath:C:/dtstring -Wl,--no-insert-timestamp -Wl,--Xlink=-brepro)
set(CMAKE_EXE_LINKER_FLAGS_INIT "${linker_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${linker_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${linker_flags}")

set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

find_program(WINE_EXECUTABLE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT WINE_EXECUTABLE)
  find_program(WINE_EXECUTABLE NAMES wine64 wine)
endif()
# Through a wrapper that names a failed program with its exit status.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/run_under_wine.sh ${WINE_EXECUTABLE})
