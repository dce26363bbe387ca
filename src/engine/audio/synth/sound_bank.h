#pragma once
// The game's sounds by name, synthesised on first request (or all at once at start-up) and
// shared for the life of the process. Clips are immutable, so one bank serves every engine.
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace dl {

class SoundBank {
 public:
  struct Recipe {
    std::string_view name;
    bool loop;  // made to repeat seamlessly: play with the source's loop flag on
    AudioClip (*make)();
  };
  // engine_idle, engine_mid, engine_high, nitro, gear_click, crash, skid, gravel, music_menu,
  // music_ride, crowd, police_siren, countdown, coin, button_click, transition, level_complete,
  // level_fail.
  static std::span<const Recipe> recipes();
  static const Recipe* find(std::string_view name);
  // A freshly synthesised copy, bypassing the cache. Same name, same samples, every time.
  static AudioClip generate(std::string_view name);

  static SoundBank& shared();
  // Null, with a log line, for a name the bank does not know. Any thread.
  AudioClipPtr get(std::string_view name);
  // Synthesises everything not made yet (start-up).
  void generateAll();

 private:
  std::mutex mutex_;
  std::vector<AudioClipPtr> clips_;  // by recipe index
};

}  // namespace dl
