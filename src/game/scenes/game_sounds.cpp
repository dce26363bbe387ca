/*
 * Fetches the music, button, result and coin clips from the shared sound bank on the first call,
 * and returns that same static set by reference on every later one.
 */
#include "game/scenes/game_sounds.h"

#include "game/audio/sounds/sound_bank.h"

namespace game {

const GameSounds& gameSounds() {
  static const GameSounds sounds = [] {
    SoundBank& bank = SoundBank::shared();
    GameSounds s;
    s.menuMusic = bank.get("music_menu");
    s.rideMusic = bank.get("music_ride");
    s.click = bank.get("button_click");
    s.win = bank.get("level_complete");
    s.lose = bank.get("level_fail");
    s.transition = bank.get("transition");
    s.crowd = bank.get("crowd");
    s.countdown = bank.get("countdown");
    s.coin = bank.get("coin");
    return s;
  }();
  return sounds;
}

}  // namespace game
