#pragma once
// Loops of the world around the bike: crowd, police siren, tyre skid, rolling on gravel.
#include "engine/audio/audio_clip.h"

namespace game::sounds {

inline constexpr double kCrowdLoopSeconds = 8.0;
inline constexpr double kSirenLoopSeconds = 2.4;
inline constexpr double kSkidLoopSeconds = 1.6;
inline constexpr double kGravelLoopSeconds = 1.5;

dl::AudioClip crowd();   // murmur with three swells of cheering
dl::AudioClip siren();   // one wail up and down per loop
dl::AudioClip skid();    // tyre squeal
dl::AudioClip gravel();  // crackle and rumble of a wheel on dirt

}  // namespace game::sounds
