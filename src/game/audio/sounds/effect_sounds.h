#pragma once
// One-time effects: gear click, crash, landing thud, coin tick, interface click, countdown, screen
// transition; and the scrape of a bike sliding on its side, a loop.
#include "engine/audio/audio_clip.h"

namespace game::sounds {

inline constexpr double kScrapeLoopSeconds = 2.0;

dl::AudioClip gearClick();    // 0.09 s
dl::AudioClip crash();        // 1.5 s: noise burst, thud, rattling parts
dl::AudioClip landThud();     // 0.45 s: body, suspension clunk, dirt spray
dl::AudioClip scrape();       // loop: grinding judder over a sliding rumble
dl::AudioClip coin();         // 0.2 s: two-step chime
dl::AudioClip buttonClick();  // 0.035 s
dl::AudioClip countdown();    // 3.8 s: beep, beep, beep (one per second), then a long higher "go"
dl::AudioClip transition();   // 0.7 s whoosh

}  // namespace game::sounds
