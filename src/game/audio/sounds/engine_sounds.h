#pragma once
// The bike's engine: three layers (idle rumble, mid and high) that the bike cross-fades and
// pitches by rpm, and the nitro whoosh. All seamless loops, pitch 1 being the bottom of each
// layer's range.
#include "engine/audio/audio_clip.h"

namespace game::sounds {

inline constexpr double kEngineLoopSeconds = 1.0;
inline constexpr double kNitroLoopSeconds = 2.0;

dl::AudioClip engineIdle();  // ~38 Hz, uneven thump at 9 firings per second
dl::AudioClip engineMid();   // ~86 Hz
dl::AudioClip engineHigh();  // ~172 Hz, brighter, with intake hiss
dl::AudioClip nitro();

}  // namespace game::sounds
