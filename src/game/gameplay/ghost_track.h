#pragma once
// Where the bike was during a ride, by riding time: what a ghost of the ride's best run shows,
// and when it passed each checkpoint (for the time gap at the checkpoints of a later ride).
// Kept beside the best run's recording; it drives nothing, so no ride depends on it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.h"

namespace game {

struct GhostSample {
  float time = 0;  // s of riding time
  dl::Vec3 position{0};
  dl::Quat rotation{1, 0, 0, 0};
};

struct GhostTrack {
  std::vector<GhostSample> samples;  // in riding-time order
  std::vector<float> checkpoints;    // riding time at each checkpoint passed, in order
};

inline constexpr size_t kGhostMaxSamples = 40000;
inline constexpr size_t kGhostMaxCheckpoints = 1000;

std::string encodeTrack(const GhostTrack& track);
std::optional<GhostTrack> decodeTrack(std::string_view bytes, std::string& why);

// The pose at riding time `t`, between the samples around it; nothing before the first sample.
std::optional<GhostSample> poseAt(const GhostTrack& track, float t);

// "+0.84" (behind the best run) or "-1.20" (ahead of it): seconds, two decimals.
std::string gapFigure(float seconds);

}  // namespace game
