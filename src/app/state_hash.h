#pragma once
// A fingerprint of a ride's state (bike pose and velocity, level clock, coin balance), to prove
// that two runs with the same input went exactly the same way.
#include <cstdint>
#include <string>

namespace dl {

class Engine;

uint64_t rideStateHash(Engine& engine);
std::string hexHash(uint64_t hash);

}  // namespace dl
