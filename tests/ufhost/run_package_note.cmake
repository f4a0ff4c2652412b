# Each ELF file built to be shipped carries the package metadata note that
# `readelf -n` prints as its JSON, with the project's version and a commit,
# and ufhost --about reports the library's version and commit from it.
# -DREADELF= -DUFHOST= -DVERSION= -DFILES=<file;...> (the library first)
string(REPLACE "." "[.]" version "${VERSION}")
set(note_pattern "Packaging Metadata: {\"name\":\"dtstring\",\"version\":\"${version}\",\"commit\":\"([0-9a-f]+(-dirty)?|unknown)\"}")
set(library_commit "")
foreach(file ${FILES})
  execute_process(COMMAND "${READELF}" -nW "${file}" OUTPUT_VARIABLE notes RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT notes MATCHES "FDO[ \t]+0x[0-9a-f]+[ \t]+FDO_PACKAGING_METADATA[ \t]+${note_pattern}")
    message(SEND_ERROR "readelf -n ${file} shows no package metadata note of version ${VERSION}:\n${notes}")
  elseif(library_commit STREQUAL "")
    set(library_commit "${CMAKE_MATCH_1}")
  endif()
endforeach()

list(GET FILES 0 library)
execute_process(COMMAND "${UFHOST}" --library "${library}" --about OUTPUT_VARIABLE about RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT about MATCHES "\nfile version: ${version}\ncommit: ${library_commit}\n")
  message(SEND_ERROR "ufhost --about (status ${status}) does not report version ${VERSION} and commit "
                     "${library_commit} of the library's note:\n${about}")
endif()
