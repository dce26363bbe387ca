#pragma once
// Loops of the world around the bike: crowd, police siren, tyre skid, rolling on gravel.
#include "engine/audio/audio_clip.h"

namespace dl::synth {

inline constexpr double kCrowdLoopSeconds = 8.0;
inline constexpr double kSirenLoopSeconds = 2.4;
inline constexpr double kSkidLoopSeconds = 1.6;
inline constexpr double kGravelLoopSeconds = 1.5;

AudioClip crowd();   // murmur with three swells of cheering
AudioClip siren();   // one wail up and down per loop
AudioClip skid();    // tyre squeal
AudioClip gravel();  // crackle and rumble of a wheel on dirt

}  // namespace dl::synth
