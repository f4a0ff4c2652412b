// The two loads that may read past a text's terminator, and before its
// first unit, as strlen implementations do: the block readers' load of an
// aligned group (text_blocks.h), in 16-byte blocks, as 16-byte blocks
// compared with the terminator, or in 32-byte halves, and the layout
// readers' load of eight units within the page of a text's first byte
// (layout_readers.h), less a pattern or compared with the terminator.
// Every other load reads units known to lie in the text.
//
// They stand alone in this file so that a memory checker can let exactly
// these pass: valgrind/dtstring.supp names the file, and a bad read by any
// other load is still reported. Each is written here as a load of a vector
// type, not through an intrinsic of another file, and the loaded vector is
// held in a register where it is loaded (Loaded), or compared or
// subtracted from where it is loaded, so that the checker finds the load
// at a line of this file instead of folded into an instruction of the code
// that uses the vector.
// The sanitizers would report the bytes before the text and after the
// terminator as another object's, so they do not check these loads; their
// callers get the loaded vectors, not the memory.
#pragma once

#include <emmintrin.h>
#include <immintrin.h>

namespace dts {

// `units` in a register: an empty assembly statement that takes and gives
// the vector.
inline __m128i Loaded(__m128i units) {
  __asm__("" : "+x"(units));
  return units;
}
__attribute__((target("avx2"))) inline __m256i Loaded(__m256i units) {
  __asm__("" : "+x"(units));
  return units;
}

// A 16-byte block of an aligned group.
__attribute__((no_sanitize("address", "thread"))) inline __m128i LoadBlockOfGroup(const __m128i* block) {
  return Loaded(*block);
}

// A 16-byte block of an aligned group compared with the terminator: all
// ones in each lane that holds one. Written as a compare of vector types,
// so that the load folded into it stays at this file.
__attribute__((no_sanitize("address", "thread"))) inline __m128i BlockTerminatorLanes(const __m128i* block) {
  return reinterpret_cast<__m128i>(*reinterpret_cast<const __v8hi*>(block) == __v8hi{});
}

// A 32-byte half of an aligned group.
__attribute__((no_sanitize("address", "thread"), target("avx2"))) inline __m256i
LoadHalfOfGroup(const __m256i* half) {
  return Loaded(*half);
}

// Eight units that lie in the page of the text's first byte, at any
// address, less `pattern` lane by lane (wrapping): the subtraction is
// written here too, so that the load stays at this file wherever the
// compiler places it.
__attribute__((no_sanitize("address", "thread"))) inline __m128i LoadInPageLess(const char16_t* units,
                                                                                __m128i pattern) {
  const __m128i loaded = *reinterpret_cast<const __m128i_u*>(units);
  return reinterpret_cast<__m128i>(reinterpret_cast<__v8hu>(loaded) - reinterpret_cast<__v8hu>(pattern));
}

// Eight units that lie in the page of the text's first byte, at any
// address, compared with the terminator: all ones in each lane that holds
// one. Written as a compare of vector types, so that the load folded into
// it stays at this file.
__attribute__((no_sanitize("address", "thread"))) inline __m128i
InPageTerminatorLanes(const char16_t* units) {
  typedef short UnalignedUnits __attribute__((vector_size(16), aligned(1)));
  return reinterpret_cast<__m128i>(*reinterpret_cast<const UnalignedUnits*>(units) == UnalignedUnits{});
}

} // namespace dts
