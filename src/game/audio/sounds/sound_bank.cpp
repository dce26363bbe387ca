/*
 * Makes each named sound at most once per bank and hands out shared pointers to it. A slot goes
 * from Missing to Making to Ready under the mutex, and whoever moves it to Making, a caller of
 * get() or a background worker, has to run make() for it. Loading and synthesis run with the mutex
 * released, so different sounds can be made in parallel while others wait on the condition
 * variable.
 */
#include "game/audio/sounds/sound_bank.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/log.h"
#include "game/audio/sounds/ambience_sounds.h"
#include "game/audio/sounds/effect_sounds.h"
#include "game/audio/sounds/engine_sounds.h"
#include "game/audio/sounds/jingles.h"
#include "game/audio/sounds/music.h"

namespace game {
namespace {

using namespace sounds;

// A recipe's position here is its index into clips_ and state_. A new sound needs a row, a larger
// array size and the identical name in claimNext()'s order list.
const std::array<SoundBank::Recipe, 23> kRecipes = {{
    {"engine_idle", true, engineIdle},
    {"engine_mid", true, engineMid},
    {"engine_high", true, engineHigh},
    {"nitro", true, nitro},
    {"gear_click", false, gearClick},
    {"crash", false, crash},
    {"skid", true, skid},
    {"roll_street", true, rollStreet},
    {"roll_dirt", true, rollDirt},
    {"roll_grass", true, rollGrass},
    {"wind", true, wind},
    {"land_thud", false, landThud},
    {"scrape", true, scrape},
    {"music_menu", true, menuMusic},
    {"music_ride", true, rideMusic},
    {"crowd", true, crowd},
    {"police_siren", true, siren},
    {"countdown", false, countdown},
    {"coin", false, coin},
    {"button_click", false, buttonClick},
    {"transition", false, transition},
    {"level_complete", false, levelComplete},
    {"level_fail", false, levelFail},
}};

}  // namespace

std::span<const SoundBank::Recipe> SoundBank::recipes() {
  return kRecipes;
}

// Returns a pointer into the static table, so it stays valid, and get() and claimNext() can
// subtract the table's start to obtain the index.
const SoundBank::Recipe* SoundBank::find(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (r.name == name) return &r;
  return nullptr;
}

dl::AudioClip SoundBank::generate(std::string_view name) {
  const Recipe* r = find(name);
  return r ? r->make() : dl::AudioClip{};
}

SoundBank::SoundBank() : clips_(kRecipes.size()), state_(kRecipes.size(), Slot::Missing) {}

SoundBank::~SoundBank() {
  {
    // The lock must be released before joining: workers need it to publish their sound and to see
    // the flag in claimNext().
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  for (std::thread& t : workers_)
    t.join();
}

SoundBank& SoundBank::shared() {
  static SoundBank bank;
  return bank;
}

void SoundBank::useCache(std::shared_ptr<const dl::SoundCache> cache) {
  std::lock_guard lock(mutex_);
  cache_ = std::move(cache);
}

int SoundBank::fromCache() const {
  std::lock_guard lock(mutex_);
  return fromCache_;
}

// The caller must already have set this slot to Making, and must not hold the mutex.
void SoundBank::make(size_t index) {
  std::shared_ptr<const dl::SoundCache> cache;
  {
    std::lock_guard lock(mutex_);
    // A local copy keeps the cache alive through the slow work below without holding the lock.
    cache = cache_;
  }
  const Recipe& recipe = kRecipes[index];
  std::optional<dl::AudioClip> stored = cache ? cache->load(recipe.name) : std::nullopt;
  const bool read = stored.has_value();
  if (!stored) {
    stored = recipe.make();
    // A failed store costs only a log line; the clip just made is still used.
    if (cache && !cache->store(*stored))
      dl::log("audio: could not keep " + std::string(recipe.name) + " in " +
              cache->folder().string());
  }
  auto clip = std::make_shared<const dl::AudioClip>(std::move(*stored));
  std::lock_guard lock(mutex_);
  fromCache_ += read ? 1 : 0;
  // Clip and state change under one lock, so a Ready slot already has its clip.
  clips_[index] = std::move(clip);
  state_[index] = Slot::Ready;
  // Wakes everyone, since the waiters may be after different sounds.
  made_.notify_all();
}

dl::AudioClipPtr SoundBank::get(std::string_view name) {
  const Recipe* r = find(name);
  if (!r) {
    dl::logWarning("audio: no sound named " + std::string(name));
    return nullptr;
  }
  const size_t index = size_t(r - kRecipes.data());
  {
    std::unique_lock lock(mutex_);
    // Rechecked under the lock after each wake-up, because the notice may concern another sound.
    made_.wait(lock, [&] { return state_[index] != Slot::Making; });
    if (state_[index] == Slot::Ready) return clips_[index];
    // Claimed before unlocking, so no second thread starts the same sound.
    state_[index] = Slot::Making;
  }
  make(index);
  std::lock_guard lock(mutex_);
  return clips_[index];
}

void SoundBank::generateAll() {
  // get() also waits for sounds that workers have in hand, so all are Ready on return.
  for (const Recipe& r : kRecipes)
    get(r.name);
}

int SoundBank::claimNext() {
  // The menu's music and clicks first (the menu plays them at once), then the ride's sounds,
  // longest first so the threads finish together.
  static constexpr std::string_view kOrder[] = {
      "music_menu",     "button_click", "transition",   "music_ride", "crowd",       "nitro",
      "level_complete", "crash",        "police_siren", "level_fail", "engine_idle", "engine_mid",
      "engine_high",    "countdown",    "wind",         "scrape",     "roll_dirt",   "roll_street",
      "roll_grass",     "skid",         "land_thud",    "gear_click", "coin"};
  // Compares only the counts; the spelling of the names is not checked here.
  static_assert(std::size(kOrder) == kRecipes.size());
  std::lock_guard lock(mutex_);
  if (stopping_) return -1;
  for (std::string_view name : kOrder) {
    const size_t index = size_t(find(name) - kRecipes.data());
    if (state_[index] != Slot::Missing) continue;
    state_[index] = Slot::Making;
    return int(index);
  }
  return -1;
}

void SoundBank::prefetch(int threads) {
  std::lock_guard lock(mutex_);
  if (!workers_.empty()) return;
  // Zero or less still starts one worker. New workers block in claimNext() until this function
  // lets go of the mutex.
  for (int i = 0; i < std::max(threads, 1); ++i)
    workers_.emplace_back([this] {
      for (int index = claimNext(); index >= 0; index = claimNext())
        make(size_t(index));
    });
}

int SoundBank::ready() const {
  std::lock_guard lock(mutex_);
  return int(std::count(state_.begin(), state_.end(), Slot::Ready));
}

}  // namespace game
