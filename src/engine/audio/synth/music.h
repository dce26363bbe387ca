#pragma once
// Music loops in a chip style: arpeggios, a pulse lead, triangle or pulse bass and noise drums.
#include "engine/audio/audio_clip.h"

namespace dl::synth {

inline constexpr double kMenuBpm = 120.0;  // 8 bars of 4/4: 16 s
inline constexpr double kRideBpm = 150.0;  // 8 bars of 4/4: 12.8 s

AudioClip menuMusic();  // relaxed, C major
AudioClip rideMusic();  // driving, A minor

}  // namespace dl::synth
