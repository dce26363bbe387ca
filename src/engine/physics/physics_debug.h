#pragma once
// A wire view of the physics world for the renderer: collider outlines, contact normals and
// wheel rays as plain coloured lines in world space.
#include <vector>

#include "engine/math/vec.h"

namespace dl {

class PhysicsWorld;

struct DebugLine {
  Vec3 from{0};
  Vec3 to{0};
  Color color;
};

struct PhysicsDebugOptions {
  bool shapes = true;    // outlines: static grey, dynamic green, sleeping dark green,
                         // kinematic blue, triggers yellow
  bool contacts = true;  // contact points as short red normals
  bool wheels = true;    // wheel rays: cyan on the ground, orange in the air, with the normal
};

// Appends the lines of the current state to `out`.
void collectDebugLines(PhysicsWorld& world, std::vector<DebugLine>& out,
                       const PhysicsDebugOptions& options = {});

}  // namespace dl
