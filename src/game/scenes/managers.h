#pragma once
// The run-long managers every scene brings: the sound manager with its channels and clips, the
// coin wallet with its tables, the daily bonus's time keeper, the ad manager, the app-open ad
// manager, the consent question and the overlay that draws the ads. The first copy of each
// survives scene changes; copies that later scenes bring remove themselves.
#include "engine/core/game_object.h"
#include "game/scenes/game_sounds.h"

namespace dl {
class Engine;
}

namespace game {

class SoundManager_Script;
struct Garage;

// The sound manager as a scene lays it out: an object with a listener and the manager, and its
// four channels (music, a spare, effects, results) as children in that order.
SoundManager_Script& buildSoundManager(dl::Engine& engine, const GameSounds& clips);

// The ad manager (ad units from the service configuration), the app-open ad manager, the
// consent object and the ad overlay.
void buildAdManagers(dl::Engine& engine);

// The wallet takes its price table and video reward from `garage` (null: the fallback garage's).
void buildPersistentManagers(dl::Engine& engine, const Garage* garage = nullptr);

}  // namespace game
