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
    return s;
  }();
  return sounds;
}

BikeSurfaceSounds bikeSurfaceSounds() {
  static const BikeSurfaceSounds sounds = [] {
    SoundBank& bank = SoundBank::shared();
    BikeSurfaceSounds s;
    // Tarmac hums, dirt and grass crunch; skids hiss.
    s.rollStreet = bank.get("gravel");
    s.rollDirt = bank.get("gravel");
    s.rollGrass = bank.get("gravel");
    s.skidStreet = bank.get("skid");
    s.skidDirt = bank.get("skid");
    return s;
  }();
  return sounds;
}

}  // namespace game
