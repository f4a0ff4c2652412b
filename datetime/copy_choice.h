// How the bounded copy of text_blocks.h stores the groups that lie wholly
// in a text: in 32-byte halves where the processor has AVX2 and the system
// saves the 32-byte registers, else in four 16-byte blocks. The choice is
// made from what the processor reports, at the first long copy, and kept.
#pragma once

#include <cstdint>

namespace dts {

// What the processor reports, as the choice reads it.
struct VectorSupport {
  uint32_t features;         // CPUID leaf 1, ECX: OSXSAVE (bit 27) and AVX (bit 28)
  uint32_t savedStates;      // XCR0, the register states the system saves; 0 without OSXSAVE
  uint32_t extendedFeatures; // CPUID leaf 7, subleaf 0, EBX: AVX2 (bit 5); 0 without that leaf
};

VectorSupport ReportedVectorSupport();

// Whether `support` lets the copy store in 32-byte halves.
bool AllowsHalves(const VectorSupport& support);

// Whether the copy stores in 32-byte halves in this process: the choice of
// the first long copy, made now if none has been made.
bool CopiesInHalves();

} // namespace dts
