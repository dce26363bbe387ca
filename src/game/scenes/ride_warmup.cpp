#include "game/scenes/ride_warmup.h"

#include <algorithm>
#include <string_view>

#include "engine/core/cpu_cores.h"
#include "engine/render/procedural_textures.h"
#include "game/audio/sounds/sound_bank.h"
#include "game/frontend/stunt_pictures.h"
#include "game/level/track_look.h"

namespace game {
namespace {

dl::JobThreads::Job sound(std::string_view name) {
  return [name] { SoundBank::shared().get(name); };
}

}  // namespace

std::vector<dl::JobThreads::Job> rideAssetJobs() {
  std::vector<dl::JobThreads::Job> jobs;
  // Every scene's sound manager holds these from its first frame (the menu's music first).
  for (std::string_view name : {"music_menu", "music_ride", "button_click", "transition",
                                "level_complete", "level_fail", "countdown", "coin"})
    jobs.push_back(sound(name));
  for (std::string_view name : {"crowd", "nitro", "crash", "police_siren"})  // the longest
    jobs.push_back(sound(name));
  for (int i = 0; i < ridePictureCount(); ++i)
    jobs.push_back([i] { makeRidePicture(i); });
  for (std::string_view look : track_look::texturedLooks())
    jobs.push_back([look] { track_look::makeTexture(look); });
  jobs.push_back([] { dl::skyCloudTexture(); });  // a ride's clouded sky
  // The rest of the bank (a sound already made is found at once).
  for (const SoundBank::Recipe& r : SoundBank::recipes())
    jobs.push_back(sound(r.name));
  return jobs;
}

int rideAssetThreads() {
  return std::clamp(dl::usableCores() - 1, 1, 6);
}

}  // namespace game
