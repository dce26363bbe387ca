#pragma once
// FNV-1a: the one byte hash of the game, for state hashes, file checksums and cache keys.
#include <cstddef>
#include <cstdint>

#include "engine/math/vec.h"

namespace dl {

inline constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
inline constexpr uint64_t kFnvPrime = 0x100000001b3ull;
// The seed the ride's state hash and the recordings have used from the start (one digit short of
// the standard offset); kept so every hash recorded so far stays valid.
inline constexpr uint64_t kStateHashSeed = 1469598103934665603ull;

inline uint64_t fnv1a(const void* data, size_t size, uint64_t h = kFnvOffset) {
  const auto* b = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i)
    h = (h ^ b[i]) * kFnvPrime;
  return h;
}

// Hashes values by their exact bits, in the order they are given.
struct BitHasher {
  uint64_t h = kStateHashSeed;
  void bytes(const void* p, size_t n) { h = fnv1a(p, n, h); }
  void f(float v) { bytes(&v, sizeof v); }
  void vec(const Vec3& v) {
    f(v.x);
    f(v.y);
    f(v.z);
  }
  void i(int64_t v) { bytes(&v, sizeof v); }
};

}  // namespace dl
