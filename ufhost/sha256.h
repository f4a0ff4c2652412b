// SHA-256 of a stream of bytes: on Windows the system's own (CNG), on
// Linux this program's (FIPS 180-4), so that checking a package needs
// nothing beside it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class Sha256 {
public:
  using Digest = std::array<uint8_t, 32>;

  // Throws std::runtime_error when the system cannot hash.
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Add(const unsigned char* bytes, std::size_t size);
  // The digest of every byte added; nothing may be added after it.
  Digest Finish();

private:
  struct State;
  std::unique_ptr<State> state_;
};
