#pragma once
// A small seeded random source for sound synthesis: the same seed gives the same sound on every
// run and every platform (no standard-library distributions involved).
#include <cstdint>

namespace dl::synth {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  // splitmix64: a 64-bit counter pushed through a bit mixer.
  uint64_t next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  float unit() { return float(next() >> 40) * (1.0f / 16777216.0f); }  // 0..1
  float bipolar() { return unit() * 2.0f - 1.0f; }                     // -1..1 white noise
  float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
  // As if next() had been called n times: the state is a counter.
  void skip(uint64_t n) { state_ += n * 0x9e3779b97f4a7c15ull; }

 private:
  uint64_t state_;
};

}  // namespace dl::synth
