/*
 * Answers RideLinks::current() with the ride handler that GamePlayScript_Handler::gph holds.
 */
#include "game/state/ride_links.h"

#include "game/gameplay/game_play_script_handler.h"

namespace game {

RideLinks* RideLinks::current() {
  return GamePlayScript_Handler::gph.get();
}

}  // namespace game
