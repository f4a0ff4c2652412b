# Warnings are errors on both toolchains.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Werror)

if(WIN32)
  # The DLL and every Windows program carry their runtime inside them
  # (libgcc, libstdc++, winpthread), so they need nothing beyond system DLLs.
  # libstdc++ is built on winpthreads, which clang links only when asked.
  add_link_options(-static $<$<LINK_LANGUAGE:CXX>:-pthread>)
endif()
