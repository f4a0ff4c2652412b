# The project's licence, installed with the library; scripts/package adds
# THIRD-PARTY-NOTICES.txt with the notices of what the binaries link in.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)

# Each shipped binary writes a link map into link-maps/ of the build
# folder, named after the binary's file, from which scripts/package finds
# the objects and archive members linked into it, and so the components
# whose notices it must carry; dtstring.wasm writes its own (webassembly/).
# A Windows binary's map is lld's link.exe-style one, which names each
# object's library (lld's other map names archive members alone); the
# libraries are found again in the folders of library-folders.txt.
set(DTSTRING_LINK_MAPS_DIR ${CMAKE_BINARY_DIR}/link-maps)
file(MAKE_DIRECTORY ${DTSTRING_LINK_MAPS_DIR})
if(WIN32)
  set(map_option "LINKER:--Xlink=-map:")
  file(WRITE ${DTSTRING_LINK_MAPS_DIR}/library-folders.txt "${DTSTRING_MINGW_RUNTIME_DIR}\n${CMAKE_SYSROOT}/lib\n")
else()
  set(map_option "LINKER:--Map=")
endif()
foreach(target IN ITEMS dtstring brennic ufhost ${DTSTRING_RESOURCE_MODULES})
  target_link_options(${target} PRIVATE "${map_option}${DTSTRING_LINK_MAPS_DIR}/$<TARGET_FILE_NAME:${target}>.map")
endforeach()
