#pragma once
// One playing sound on the mixing side: its clip position, resampling step and gains.
// Plain data, touched only by the thread that mixes.
#include <cstdint>

#include "engine/audio/mix_bridge.h"

namespace dl {

// Gain changes glide over this many output frames (about 3 ms) so volume moves do not click.
inline constexpr int kGainRampFrames = 128;

struct Voice {
  const AudioClip* clip = nullptr;
  uint32_t generation = 0;
  bool active = false;  // producing sound
  bool ended = false;   // a one-time clip ran past its end
  bool loop = false;
  double position = 0.0;  // in clip frames, fractional
  float step = 1.0f;
  float gain[2] = {0.0f, 0.0f};
  float target[2] = {0.0f, 0.0f};
  float delta[2] = {0.0f, 0.0f};
  int rampLeft = 0;

  // A new generation: from the start of the clip at the requested gain (no glide in).
  void start(const VoiceParams& p);
  // Same generation: follow volume, pitch and loop changes.
  void update(const VoiceParams& p);
  void silence() {
    active = false;
    clip = nullptr;
  }
  // Adds `frames` frames of interleaved stereo into `out`.
  void render(float* out, int frames);
};

}  // namespace dl
