# WebAssembly programs built from the library's sources with Debian's clang
# and wasi-libc (wasm32-wasi). CMake holds one C++ compiler per build, so
# clang compiles and links each program in one custom command; the
# program's bytes depend on its sources alone (source paths mapped to ".",
# no debug information, no time stamps).
find_program(DTSTRING_WASM_CXX clang++-14 REQUIRED)
set(DTSTRING_WASM_SYSROOT /usr CACHE PATH "Root that holds include/wasm32-wasi and lib/wasm32-wasi")

# The core's sources for a target without SSE2: the plain block readers in
# place of text_blocks.cpp.
function(dtstring_wasm_core_sources out)
  get_target_property(sources dtstring_datetime SOURCES)
  list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/datetime/)
  list(TRANSFORM sources REPLACE "/text_blocks\\.cpp$" "/text_blocks_portable.cpp")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

#   dtstring_add_wasm_program(OUTPUT file SOURCES ... [INCLUDES ...] [OPTIONS ...])
# OPTIONS go to the compiler driver as they stand (linker options as -Wl,...).
function(dtstring_add_wasm_program)
  cmake_parse_arguments(ARG "" "OUTPUT" "SOURCES;INCLUDES;OPTIONS" ${ARGN})
  get_directory_property(warnings DIRECTORY ${PROJECT_SOURCE_DIR} COMPILE_OPTIONS)
  set(includes)
  foreach(folder IN LISTS ARG_INCLUDES ITEMS ${PROJECT_SOURCE_DIR})
    list(APPEND includes -I${folder})
  endforeach()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/datetime/*.h
       ${PROJECT_SOURCE_DIR}/host_interface/*.h ${PROJECT_SOURCE_DIR}/resources/*.inc)
  foreach(folder IN LISTS ARG_INCLUDES)
    file(GLOB folder_headers CONFIGURE_DEPENDS ${folder}/*.h)
    list(APPEND headers ${folder_headers})
  endforeach()
  add_custom_command(OUTPUT ${ARG_OUTPUT}
    COMMAND ${DTSTRING_WASM_CXX} --target=wasm32-wasi --sysroot=${DTSTRING_WASM_SYSROOT} -std=c++17 -O2 -flto
            -fno-exceptions ${warnings} ${includes} -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. ${ARG_SOURCES}
            ${ARG_OPTIONS} -Wl,--strip-all -o ${ARG_OUTPUT}
    DEPENDS ${ARG_SOURCES} ${headers}
    COMMENT "Compiling ${ARG_OUTPUT} for WebAssembly"
    VERBATIM)
endfunction()
