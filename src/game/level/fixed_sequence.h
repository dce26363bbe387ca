#pragma once
// A small fixed sequence of numbers in [0, 1) for placing scenery, so each level is dressed the
// same on every visit and the game's own random numbers are never drawn (a draw would change
// every ride that follows). `salt` keeps two users of one seed apart.
#include <cstdint>

namespace game {

class FixedSequence {
 public:
  explicit FixedSequence(uint32_t seed, uint32_t salt = 1u) : state_(seed * 2654435761u + salt) {}
  float next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
  }

 private:
  uint32_t state_;
};

}  // namespace game
