# WebAssembly programs built from the library's sources with Debian's clang
# and wasi-libc (wasm32-wasi). CMake holds one C++ compiler per build, so
# clang compiles and links them in custom commands; a program's bytes
# depend on its sources alone (source and build paths mapped to ".", no
# debug information, no time stamps).
find_program(DTSTRING_WASM_CXX clang++-14 REQUIRED)
set(DTSTRING_WASM_SYSROOT /usr CACHE PATH "Root that holds include/wasm32-wasi and lib/wasm32-wasi")

# The core's sources for a target without SSE2: the plain block and layout
# readers in place of text_blocks.cpp and layout_readers.cpp.
function(dtstring_wasm_core_sources out)
  get_target_property(sources dtstring_datetime SOURCES)
  list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/datetime/)
  list(TRANSFORM sources REPLACE "/text_blocks\\.cpp$" "/readers_plain_only.cpp")
  list(FILTER sources EXCLUDE REGEX "/layout_readers\\.cpp$")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

#   dtstring_add_wasm_program(OUTPUT file [DEBUG_OUTPUT file] SOURCES ...
#                             [INCLUDES ...] [COMPILE_OPTIONS ...]
#                             [LINK_OPTIONS ...])
# Each source is compiled on its own, with the headers it includes as its
# dependencies, and the objects are linked in one command; the options go
# to the compiler driver as they stand. With DEBUG_OUTPUT the objects
# carry debug information, which the program's link strips (its bytes are
# those of a build without it), and a second link keeps it in
# DEBUG_OUTPUT, whose line tables show which headers the program has code
# of.
function(dtstring_add_wasm_program)
  cmake_parse_arguments(ARG "" "OUTPUT;DEBUG_OUTPUT" "SOURCES;INCLUDES;COMPILE_OPTIONS;LINK_OPTIONS" ${ARGN})
  # The project's warnings, not the native toolchain's debug-information flags.
  get_directory_property(warnings DIRECTORY ${PROJECT_SOURCE_DIR} COMPILE_OPTIONS)
  list(FILTER warnings INCLUDE REGEX "^-W")
  set(includes)
  foreach(folder IN LISTS ARG_INCLUDES ITEMS ${PROJECT_SOURCE_DIR})
    list(APPEND includes -I${folder})
  endforeach()
  set(compile ${DTSTRING_WASM_CXX} --target=wasm32-wasi --sysroot=${DTSTRING_WASM_SYSROOT} -std=c++17 -O2 -flto
      -fno-exceptions ${warnings} ${includes} -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
      -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
  if(ARG_DEBUG_OUTPUT)
    list(APPEND compile -g)
  endif()
  get_filename_component(program ${ARG_OUTPUT} NAME_WE)
  set(objects)
  foreach(source IN LISTS ARG_SOURCES)
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
    string(MAKE_C_IDENTIFIER ${name} name)
    set(object ${CMAKE_CURRENT_BINARY_DIR}/${program}_wasm/${name}.o)
    add_custom_command(OUTPUT ${object}
      COMMAND ${compile} ${ARG_COMPILE_OPTIONS} -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source}
      DEPFILE ${object}.d
      COMMENT "Compiling ${name} for WebAssembly"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()
  add_custom_command(OUTPUT ${ARG_OUTPUT}
    COMMAND ${compile} ${ARG_LINK_OPTIONS} ${objects} -Wl,--strip-all -o ${ARG_OUTPUT}
    DEPENDS ${objects}
    COMMENT "Linking ${ARG_OUTPUT} for WebAssembly"
    VERBATIM)
  if(ARG_DEBUG_OUTPUT)
    # The program's own link writes its link map.
    set(debug_options ${ARG_LINK_OPTIONS})
    list(FILTER debug_options EXCLUDE REGEX "^-Wl,--Map=")
    add_custom_command(OUTPUT ${ARG_DEBUG_OUTPUT}
      COMMAND ${compile} ${debug_options} ${objects} -o ${ARG_DEBUG_OUTPUT}
      DEPENDS ${objects}
      COMMENT "Linking ${ARG_DEBUG_OUTPUT} for WebAssembly"
      VERBATIM)
  endif()
endfunction()
