#pragma once
// The game's sounds by name, synthesised on first request (or ahead, on background threads) and
// shared for the life of the process. Clips are immutable, so one bank serves every engine.
#include <condition_variable>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_cache.h"

namespace game {

class SoundBank {
 public:
  struct Recipe {
    std::string_view name;
    bool loop;  // made to repeat seamlessly: play with the source's loop flag on
    dl::AudioClip (*make)();
  };
  // engine_idle, engine_mid, engine_high, nitro, gear_click, crash, skid, roll_street,
  // roll_dirt, roll_grass, wind, land_thud, scrape, music_menu, music_ride, crowd, police_siren,
  // countdown, coin, button_click, transition, level_complete, level_fail.
  static std::span<const Recipe> recipes();
  static const Recipe* find(std::string_view name);
  // A freshly synthesised copy, bypassing the cache. Same name, same samples, every time.
  static dl::AudioClip generate(std::string_view name);

  SoundBank();
  // Lets the background threads finish the sound each is making, and joins them.
  ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  static SoundBank& shared();
  // Sounds are read from `cache` when it holds them, and stored there when they had to be made
  // (null: always made). Call before anything is asked of the bank.
  void useCache(std::shared_ptr<const dl::SoundCache> cache);
  // Sounds read from the cache so far (for tests and the start-up log).
  int fromCache() const;
  // Null, with a log line, for a name the bank does not know. Any thread. A sound that a
  // background thread is making is waited for; one nobody has started is made on the spot.
  dl::AudioClipPtr get(std::string_view name);
  // Synthesises everything not made yet, on the calling thread.
  void generateAll();
  // Starts `threads` background threads (1 or more) that make every sound not made yet, the
  // menu's first, so start-up need not wait for them. Later calls add no threads.
  void prefetch(int threads);
  // Sounds made so far (for tests and the start-up log).
  int ready() const;

 private:
  enum class Slot { Missing, Making, Ready };
  // Claims the next missing sound for a background thread; -1 when none is left.
  int claimNext();
  void make(size_t index);

  mutable std::mutex mutex_;
  std::condition_variable made_;
  std::vector<dl::AudioClipPtr> clips_;  // by recipe index
  std::vector<Slot> state_;
  std::vector<std::thread> workers_;
  std::shared_ptr<const dl::SoundCache> cache_;
  int fromCache_ = 0;
  bool stopping_ = false;
};

}  // namespace game
