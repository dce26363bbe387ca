#pragma once
// Turns a level file into scene objects under one root object, which is left inactive (the
// ride controller activates the level it rides). Every piece gets its collider and its look:
// ground slabs and guard rails, ramps (stunt ramps with their slow-motion volume), trigger
// volumes tagged for the bike's trigger handler, glowing pickups, checkpoints, catch zones,
// breakable props, doors, gravity zones with their cameras, start and finish arches, scenery,
// the "StartPoint" object, the intro camera and the LevelArchitechture record on the root.
#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "game/gameplay/level_architechture.h"
#include "game/level/center_line.h"
#include "game/level/level_file.h"

namespace dl {
class Engine;
}

namespace game {

struct BuiltLevel {
  dl::Ref<dl::GameObject> root;        // inactive
  dl::Ref<dl::GameObject> startPoint;  // tagged "StartPoint", at the start position and heading
  dl::Ref<LevelArchitechture> architecture;
  std::vector<CenterLinePoint> centerLine;  // for the autopilot
  // The floor corners of the finish line's volume ("FinishTrigger", else "Levelcomplete"); empty
  // when the level has neither. The progress bar reads 100 % where the line reaches them.
  std::vector<dl::Vec3> finishCorners;
  std::optional<float> timeLimit;  // s, the pro level's clock
  LevelMode mode = LevelMode::Racing;
  int level = 1;
};

// Objects are named after the piece and its index in the file ("Ramp 3", "NosPickUp 0").
BuiltLevel buildLevel(dl::Engine& engine, const LevelFile& level, dl::Transform* parent = nullptr);

}  // namespace game
