#pragma once
// The bike's engine: a single-cylinder four-stroke in three layers that the bike cross-fades and
// pitches by its revs (idle, off the throttle, on it), and the nitro whoosh. All seamless loops.
//
// Each layer is a train of exhaust pulses, one per firing, ringing the pipe and the silencer,
// with intake roar and exhaust hiss gated by the firings. On the throttle the pulses are sharp
// and strong (loud and bright); off it they are soft, and now and then one pops in the pipe (the
// overrun crackle); at idle they are slower and lumpy.
#include "engine/audio/audio_clip.h"

namespace game::sounds {

inline constexpr double kEngineLoopSeconds = 1.0;
inline constexpr double kNitroLoopSeconds = 2.0;
// Firings per second at pitch 1, the note each layer is heard at.
inline constexpr int kIdleFirings = 62;    // the idle layer, which always plays at pitch 1
inline constexpr int kLayerFirings = 100;  // the off- and on-throttle layers

dl::AudioClip engineIdle();  // lumpy tick-over
dl::AudioClip engineMid();   // off the throttle: soft burble with crackle, about 8 dB down
dl::AudioClip engineHigh();  // on the throttle: hard bark with intake roar
dl::AudioClip nitro();

}  // namespace game::sounds
