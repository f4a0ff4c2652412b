// SHA-256 with Windows' own hashing, the Cryptography API: Next
// Generation (bcrypt.dll).
#include <windows.h>

#include <bcrypt.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "sha256.h"

namespace {

void Check(NTSTATUS status, const char* call) {
  if (!BCRYPT_SUCCESS(status)) {
    char code[16];
    snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(status));
    throw std::runtime_error(std::string(call) + " failed with status " + code);
  }
}

} // namespace

// Owns both handles. If the Sha256 constructor throws halfway, state_ is already built, so this
// destructor still runs; the null checks cover a handle that was never opened.
struct Sha256::State {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    // The hash goes before the provider it was created from.
    if (hash != nullptr) {
      BCryptDestroyHash(hash);
    }
    if (algorithm != nullptr) {
      BCryptCloseAlgorithmProvider(algorithm, 0);
    }
  }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  Check(BCryptOpenAlgorithmProvider(&state_->algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0),
        "BCryptOpenAlgorithmProvider(SHA256)");
  // No buffer of ours: the provider keeps the hash object itself.
  Check(BCryptCreateHash(state_->algorithm, &state_->hash, nullptr, 0, nullptr, 0, 0), "BCryptCreateHash");
}

// Defaulted here, where State is complete, as unique_ptr needs to delete it.
Sha256::~Sha256() = default;

void Sha256::Add(const unsigned char* bytes, std::size_t size) {
  // BCryptHashData takes a 32-bit count.
  constexpr std::size_t kMostAtOnce = 1u << 30;
  // Hashes in pieces of at most 1 GiB, so the cast to ULONG loses nothing: 2.5 GiB takes three
  // calls, and a size of 0 makes none.
  while (size > 0) {
    const std::size_t taken = size < kMostAtOnce ? size : kMostAtOnce;
    Check(BCryptHashData(state_->hash, const_cast<PUCHAR>(bytes), static_cast<ULONG>(taken), 0),
          "BCryptHashData");
    bytes += taken;
    size -= taken;
  }
}

Sha256::Digest Sha256::Finish() {
  Digest digest;
  // The length passed must equal the hash's own, 32 bytes for SHA-256.
  Check(BCryptFinishHash(state_->hash, digest.data(), static_cast<ULONG>(digest.size()), 0),
        "BCryptFinishHash");
  return digest;
}
