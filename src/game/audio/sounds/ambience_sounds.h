#pragma once
// Loops of the world around the bike: crowd, police siren, tyre skid, tyres rolling on each kind
// of ground, wind.
#include "engine/audio/audio_clip.h"

namespace game::sounds {

inline constexpr double kCrowdLoopSeconds = 8.0;
inline constexpr double kSirenLoopSeconds = 2.4;
inline constexpr double kSkidLoopSeconds = 1.6;
inline constexpr double kRollLoopSeconds = 1.5;
inline constexpr double kWindLoopSeconds = 4.0;

dl::AudioClip crowd();       // murmur with three swells of cheering
dl::AudioClip siren();       // one wail up and down per loop
dl::AudioClip skid();        // tyre squeal
dl::AudioClip rollStreet();  // tyre roar on tarmac
dl::AudioClip rollDirt();    // stones crackling under a knobbly tyre on dirt
dl::AudioClip rollGrass();   // swish and thump on grass
dl::AudioClip wind();        // air rushing past the rider

}  // namespace game::sounds
