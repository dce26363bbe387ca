// The bike's clips come from the game's sound bank, made once per run and shared by every bike.
#include "game/scenes/bike_sounds.h"

#include "game/audio/sounds/sound_bank.h"

namespace game {

BikeEngineSounds bikeEngineSounds() {
  static const BikeEngineSounds sounds = [] {
    SoundBank& bank = SoundBank::shared();
    BikeEngineSounds s;
    s.idle = bank.get("engine_idle");
    s.low = bank.get("engine_mid");
    s.high = bank.get("engine_high");
    s.nitro = bank.get("nitro");
    s.gear = bank.get("gear_click");
    s.crash = bank.get("crash");
    s.wind = bank.get("wind");
    s.landing = bank.get("land_thud");
    s.scrape = bank.get("scrape");
    return s;
  }();
  return sounds;
}

BikeSurfaceSounds bikeSurfaceSounds() {
  static const BikeSurfaceSounds sounds = [] {
    SoundBank& bank = SoundBank::shared();
    BikeSurfaceSounds s;
    // Tarmac roars, dirt crackles, grass swishes; skids squeal.
    s.rollStreet = bank.get("roll_street");
    s.rollDirt = bank.get("roll_dirt");
    s.rollGrass = bank.get("roll_grass");
    s.skidStreet = bank.get("skid");
    s.skidDirt = bank.get("skid");
    return s;
  }();
  return sounds;
}

}  // namespace game
