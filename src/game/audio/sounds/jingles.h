#pragma once
// Short tunes for the end of a level.
#include "engine/audio/audio_clip.h"

namespace game::sounds {

dl::AudioClip levelComplete();  // 2.4 s: rising arpeggio into a held major chord
dl::AudioClip levelFail();      // 2.4 s: three falling steps and a sagging last note

}  // namespace game::sounds
