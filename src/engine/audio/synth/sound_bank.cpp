/*
 * Maps sound names to the functions that synthesise them and keeps the finished clips. A request
 * goes through find() to a row of one constant table, and the row's position picks the slot in the
 * bank's clip list. get() fills an empty slot under the mutex and hands out shared pointers to it,
 * while generate() runs the recipe afresh and touches no bank state.
 */
#include "engine/audio/synth/sound_bank.h"

#include <array>

#include "engine/audio/synth/ambience_sounds.h"
#include "engine/audio/synth/effect_sounds.h"
#include "engine/audio/synth/engine_sounds.h"
#include "engine/audio/synth/jingles.h"
#include "engine/audio/synth/music.h"
#include "engine/core/log.h"

namespace dl {
namespace {

using namespace synth;

const std::array<SoundBank::Recipe, 18> kRecipes = {{
    {"engine_idle", true, engineIdle},
    {"engine_mid", true, engineMid},
    {"engine_high", true, engineHigh},
    {"nitro", true, nitro},
    {"gear_click", false, gearClick},
    {"crash", false, crash},
    {"skid", true, skid},
    {"gravel", true, gravel},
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

const SoundBank::Recipe* SoundBank::find(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (r.name == name) return &r;
  return nullptr;
}

AudioClip SoundBank::generate(std::string_view name) {
  const Recipe* r = find(name);
  return r ? r->make() : AudioClip{};
}

SoundBank& SoundBank::shared() {
  static SoundBank bank;
  return bank;
}

AudioClipPtr SoundBank::get(std::string_view name) {
  const Recipe* r = find(name);
  if (!r) {
    log("audio: no sound named " + std::string(name));
    return nullptr;
  }
  // Held through synthesis too, so two threads asking for the same sound make it once; a request
  // for a finished clip also waits meanwhile.
  std::lock_guard lock(mutex_);
  // The first call makes 18 null slots; later calls change nothing.
  clips_.resize(kRecipes.size());
  // Works because find() points into kRecipes itself: "skid", the seventh row, gives slot 6.
  AudioClipPtr& slot = clips_[size_t(r - kRecipes.data())];
  if (!slot) slot = std::make_shared<const AudioClip>(r->make());
  return slot;
}

void SoundBank::generateAll() {
  for (const Recipe& r : kRecipes)
    get(r.name);
}

}  // namespace dl
