#pragma once
// The ride draws a level's still pieces (ground, rails, ramps, scenery, dressing) as a few
// joined meshes (engine/render/static_merge.h). Colliders, trigger volumes and the level record
// move nothing, so pieces that carry them still join; pickups, checkpoints, breakables, doors,
// scrolling banners and everything tagged for the ride's trigger handler stay as they were.
#include "engine/core/game_object.h"
#include "engine/render/static_merge.h"
#include "game/level/level_builder.h"

namespace dl {
class Engine;
}

namespace game {

dl::StaticMergeReport mergeLevelStatics(dl::Engine& engine, const BuiltLevel& built);

}  // namespace game
