#pragma once
// Music loops in a chip style: arpeggios, a pulse lead, triangle or pulse bass and noise drums.
#include "engine/audio/audio_clip.h"

namespace game::sounds {

inline constexpr double kMenuBpm = 120.0;  // 8 bars of 4/4: 16 s
inline constexpr double kRideBpm = 150.0;  // 8 bars of 4/4: 12.8 s

dl::AudioClip menuMusic();  // relaxed, C major
dl::AudioClip rideMusic();  // driving, A minor

}  // namespace game::sounds
