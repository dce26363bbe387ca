#pragma once
// Music loops in a chip style: arpeggios, a pulse lead, triangle or pulse bass and noise drums.
#include "engine/audio/audio_clip.h"

namespace game::sounds {

inline constexpr double kMenuBpm = 120.0;  // 8 bars of 4/4: 16 s
inline constexpr double kRideBpm = 150.0;  // 8 bars of 4/4: 12.8 s
// The ride's tune, as stored: about +3.5 dBFS RMS, for a channel level of 0.03.
inline constexpr float kRideMusicRms = 1.5f;

dl::AudioClip menuMusic();  // relaxed, C major
dl::AudioClip rideMusic();  // driving, A minor

}  // namespace game::sounds
