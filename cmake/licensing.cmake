# The project's licence, installed with the library; scripts/package adds
# THIRD-PARTY-NOTICES.txt with the notices of what the binaries link in.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)

# Each shipped Linux binary writes a link map into link-maps/ of the build
# folder, named after the binary's file, from which scripts/package finds
# the objects and archive members linked into it, and so which notices it
# must carry. (A Windows binary's PDB file lists its objects itself.)
if(NOT WIN32)
  set(DTSTRING_LINK_MAPS_DIR ${CMAKE_BINARY_DIR}/link-maps)
  file(MAKE_DIRECTORY ${DTSTRING_LINK_MAPS_DIR})
  foreach(target IN ITEMS dtstring brennic ufhost ${DTSTRING_RESOURCE_MODULES})
    target_link_options(${target} PRIVATE "LINKER:-Map=${DTSTRING_LINK_MAPS_DIR}/$<TARGET_FILE_NAME:${target}>.map")
  endforeach()
endif()
