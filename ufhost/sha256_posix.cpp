// SHA-256 as FIPS 180-4 defines it: 64-byte blocks, each folded into the
// eight 32-bit words of the hash by 64 rounds.
#include <algorithm>
#include <cstring>

#include "sha256.h"

namespace {

// The first 32 bits of the fractional parts of the cube roots of the
// first 64 primes (section 4.2.2).
constexpr uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// The first 32 bits of the fractional parts of the square roots of the
// first eight primes (section 5.3.3).
constexpr uint32_t kInitialHash[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr std::size_t kBlockSize = 64;

constexpr uint32_t RotateRight(uint32_t word, int count) { return word >> count | word << (32 - count); }

uint32_t BigEndianWord(const unsigned char* bytes) {
  return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

// Section 6.2.2: one block into the hash.
void Compress(uint32_t hash[8], const unsigned char* block) {
  uint32_t schedule[64];
  for (int t = 0; t < 16; ++t) {
    schedule[t] = BigEndianWord(block + 4 * t);
  }
  for (int t = 16; t < 64; ++t) {
    const uint32_t sigma0 =
        RotateRight(schedule[t - 15], 7) ^ RotateRight(schedule[t - 15], 18) ^ schedule[t - 15] >> 3;
    const uint32_t sigma1 =
        RotateRight(schedule[t - 2], 17) ^ RotateRight(schedule[t - 2], 19) ^ schedule[t - 2] >> 10;
    schedule[t] = sigma1 + schedule[t - 7] + sigma0 + schedule[t - 16];
  }
  uint32_t work[8];
  std::memcpy(work, hash, sizeof work);
  for (int t = 0; t < 64; ++t) {
    const auto [a, b, c, d, e, f, g, h] = work;
    const uint32_t sum1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
    const uint32_t choice = (e & f) ^ (~e & g);
    const uint32_t first = h + sum1 + choice + kRoundConstants[t] + schedule[t];
    const uint32_t sum0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
    const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    const uint32_t next[8] = {first + sum0 + majority, a, b, c, d + first, e, f, g};
    std::memcpy(work, next, sizeof work);
  }
  for (int i = 0; i < 8; ++i) {
    hash[i] += work[i];
  }
}

} // namespace

struct Sha256::State {
  uint32_t hash[8];
  unsigned char block[kBlockSize];
  std::size_t filled = 0; // bytes of `block` in use
  uint64_t length = 0;    // bytes added
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  std::memcpy(state_->hash, kInitialHash, sizeof kInitialHash);
}

Sha256::~Sha256() = default;

void Sha256::Add(const unsigned char* bytes, std::size_t size) {
  State& state = *state_;
  state.length += size;
  while (size > 0) {
    const std::size_t taken = std::min(size, kBlockSize - state.filled);
    std::memcpy(state.block + state.filled, bytes, taken);
    state.filled += taken;
    bytes += taken;
    size -= taken;
    if (state.filled == kBlockSize) {
      Compress(state.hash, state.block);
      state.filled = 0;
    }
  }
}

// Section 5.1.1: a one bit, zeros to 56 bytes of the last block, and the
// message's length in bits as a big-endian 64-bit number.
Sha256::Digest Sha256::Finish() {
  const uint64_t bits = state_->length * 8;
  const unsigned char one = 0x80;
  const unsigned char zeros[kBlockSize] = {};
  Add(&one, 1);
  Add(zeros, (kBlockSize + 56 - state_->filled) % kBlockSize);
  unsigned char length[8];
  for (int i = 0; i < 8; ++i) {
    length[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
  }
  Add(length, sizeof length);
  Digest digest;
  for (std::size_t i = 0; i < digest.size(); ++i) {
    digest[i] = static_cast<uint8_t>(state_->hash[i / 4] >> (24 - 8 * (i % 4)));
  }
  return digest;
}
