#pragma once
// Shared pieces of the level builder (level_builder.cpp and level_build_*.cpp): the build's
// context and small constructors of objects with looks and colliders. Positions are local to
// the level root (level space) unless a parent is given.
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "game/level/level_file.h"

namespace dl {
class Engine;
}

namespace game {
class LevelArchitechture;
}

namespace game::level_build {

struct Context {
  dl::Engine& engine;
  dl::Transform& root;
  const LevelFile& level;
};

inline const dl::Quat kNoTurn{1, 0, 0, 0};

// An empty object under `parent` (the root when null) at a local pose.
dl::GameObject& object(Context& c, const std::string& name, const dl::Vec3& position,
                       const dl::Quat& rotation = kNoTurn, dl::Transform* parent = nullptr);
void look(dl::GameObject& o, dl::MeshPtr mesh, dl::MaterialPtr material, bool shadows = true);
// A child object that only shows a box.
dl::GameObject& shownBox(Context& c, dl::Transform& parent, const std::string& name,
                         const dl::Vec3& position, const dl::Vec3& size, dl::MaterialPtr material,
                         const dl::Quat& rotation = kNoTurn);
dl::BoxCollider& solid(dl::GameObject& o, const dl::Vec3& size, const dl::Vec3& center = {0, 0, 0});
dl::BoxCollider& trigger(dl::GameObject& o, const dl::Vec3& size,
                         const dl::Vec3& center = {0, 0, 0});

// A gate over the track: two posts beside a `width` wide way and a banner across the top.
dl::GameObject& arch(Context& c, const std::string& name, const dl::Vec3& position, float yaw,
                     float width, float height, dl::MaterialPtr banner);

void buildTrack(Context& c);        // ground, guard rails, ramps and their stunt volumes
void buildSurfaceDust(Context& c);  // the colour each riding surface throws up
void buildVolumes(Context& c);      // trigger volumes, pickups, gravity zones, checkpoints, catches
void buildProps(Context& c);        // breakable props and doors
void buildScenery(Context& c);      // decor, start and finish gates
void buildHorizon(Context& c);      // hills and mountains beyond the ground, seen only
void buildEdge(Context& c);         // the boundary marks and the catch volumes round the level
void buildDressing(Context& c);     // crowds, fences and banners beside the track, seen only
void buildIntro(Context& c, LevelArchitechture& record);  // the cut scene camera

}  // namespace game::level_build
