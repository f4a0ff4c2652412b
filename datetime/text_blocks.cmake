# Reading 16-bit text several units at a time (text_blocks.cpp): SSE2,
# and SSSE3 only where the processor reports it at run time.
add_library(dtstring_text_blocks OBJECT ${CMAKE_CURRENT_LIST_DIR}/text_blocks.cpp)
target_include_directories(dtstring_text_blocks PUBLIC ${PROJECT_SOURCE_DIR})
set_target_properties(dtstring_text_blocks PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
