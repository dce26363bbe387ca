#pragma once
// What the main thread and the mixing thread exchange. The main thread writes a complete picture
// of every voice into a snapshot and publishes it (latest wins, see TripleBuffer); the mixing
// thread reports back, per voice slot, where it is in its clip and whether it has ended.
#include <array>
#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace dl {

inline constexpr int kMixRate = 44100;  // output frames per second
inline constexpr int kMixChannels = 2;  // interleaved stereo
inline constexpr int kMaxVoices = 96;   // sounds that can play at the same time
inline constexpr float kMaxPitch = 3.0f;

struct VoiceParams {
  const AudioClip* clip = nullptr;  // null: the slot is idle
  uint32_t generation = 0;          // a new value restarts the clip from its beginning
  // Per-channel gain: volume × listener volume × mute. Separate left and right gains leave room
  // for panning without touching the mixing thread.
  float gainLeft = 0.0f;
  float gainRight = 0.0f;
  float step = 1.0f;  // clip frames per output frame: pitch × clip rate / output rate
  bool loop = false;
};

struct MixSnapshot {
  uint64_t sequence = 0;  // increases with every publish
  std::array<VoiceParams, kMaxVoices> voices{};
};

// One slot's report, packed into 64 bits so it is read in one atomic load:
// generation (32) | ended (1) | clip frame (31).
struct VoiceStatus {
  uint32_t generation = 0;
  bool ended = false;
  uint32_t frame = 0;

  static constexpr uint32_t kFrameMask = 0x7fffffffu;
  uint64_t pack() const {
    return (uint64_t(generation) << 32) | (ended ? 0x80000000u : 0u) | (frame & kFrameMask);
  }
  static VoiceStatus unpack(uint64_t bits) {
    return {uint32_t(bits >> 32), (bits & 0x80000000u) != 0, uint32_t(bits) & kFrameMask};
  }
};

}  // namespace dl
