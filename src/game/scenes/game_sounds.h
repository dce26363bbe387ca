#pragma once
// The game's sounds, synthesized once at start-up and shared by every scene.
#include "engine/audio/audio_clip.h"

namespace game {

struct GameSounds {
  dl::AudioClipPtr menuMusic, rideMusic, click, win, lose, transition, crowd, countdown, coin;
};

const GameSounds& gameSounds();

}  // namespace game
