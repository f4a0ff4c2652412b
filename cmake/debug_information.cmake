# Windows debuggers read CodeView debug information from PDB files, so the
# Windows build emits CodeView in place of DWARF (lld writes the PDB files,
# cmake/mingw-w64-x86_64.cmake). Debug paths are relative to the folder a
# command runs in, so they do not depend on where the build folder lies.
if(WIN32)
  add_compile_options(-gcodeview -ffile-compilation-dir=.)
endif()
