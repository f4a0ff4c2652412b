// The two loads that may read past a text's terminator, and before its
// first unit, as strlen implementations do: the block readers' load of an
// aligned group (text_blocks.h), in 16-byte blocks, as 16-byte blocks
// compared with the terminator, or in 32-byte halves, and the layout
// readers' load of eight units within the page of a text's first byte
// (layout_readers.h). Every other load reads units known to lie in the
// text.
//
// They stand alone in this file so that a memory checker can let exactly
// these pass: valgrind/dtstring.supp names the file, and a bad read by any
// other load is still reported. Each is one instruction written in
// assembly, which the compiler neither folds into the instruction that
// uses the vector (the checker would then find the load there) nor
// instruments for the sanitizers, which would report the bytes before the
// text and after the terminator as another object's; the callers get the
// loaded vectors, not the memory.
#pragma once

#include <emmintrin.h>
#include <immintrin.h>

namespace dts {

// A 16-byte block of an aligned group.
inline __m128i LoadBlockOfGroup(const __m128i* block) {
  __m128i units;
  __asm__("movdqa %1, %0" : "=x"(units) : "m"(*block));
  return units;
}

// A 16-byte block of an aligned group compared with the terminator as the
// compare reads it: all ones in each lane that holds one.
inline __m128i BlockTerminatorLanes(const __m128i* block) {
  __m128i lanes = _mm_setzero_si128();
  __asm__("pcmpeqw %1, %0" : "+x"(lanes) : "m"(*block));
  return lanes;
}

// A 32-byte half of an aligned group.
__attribute__((target("avx2"))) inline __m256i LoadHalfOfGroup(const __m256i* half) {
  __m256i units;
  __asm__("vmovdqa %1, %0" : "=x"(units) : "m"(*half));
  return units;
}

// Eight units that lie in the page of the text's first byte, at any
// address.
inline __m128i LoadInPage(const char16_t* units) {
  __m128i loaded;
  __asm__("movdqu %1, %0" : "=x"(loaded) : "m"(*reinterpret_cast<const __m128i_u*>(units)));
  return loaded;
}

} // namespace dts
