#pragma once
// Builds the rider on a bike: a skeleton of bones with rigid limb meshes (helmet, torso, arms,
// gloves, legs, boots) in the chosen look, the animator with its riding states, a ragdoll of
// jointed bodies that stays inert until a crash, IK targets on the grips and pegs, the chest
// probe point, and the BikeAnimation that ties them to the bike.
//
// The skeleton is built standing upright, arms hanging (its rest pose, which the ragdoll's joint
// limits are measured from); the animator's states seat it on the bike.
#include "engine/core/game_object.h"
#include "engine/math/vec.h"
#include "engine/render/material.h"

namespace dl {
class Engine;
}

namespace game {

class BikeAnimation;
class BikeControl;

// Where the rider meets the bike, m, each in the frame of the node it sits on.
struct RiderFit {
  dl::Vec3 seat{0.0f};                       // the hips, on the body
  dl::Vec3 chest{0.0f};                      // the crash probe's origin, on the body
  dl::Vec3 leftPeg{0.0f}, rightPeg{0.0f};    // the ankles, on the body
  dl::Vec3 leftGrip{0.0f}, rightGrip{0.0f};  // the wrists, on the handlebar
};

struct RiderBuild {
  RiderFit fit;
  dl::MaterialPtr suit;  // shared by the ride, which dresses it; null: the look's suit colour
  int look = 0;          // rider look (GameConstant::GorilaNo)
  int bikeLayer = 8;     // the bike's physics layer: the ragdoll never collides with it
};

// The ragdoll's physics layer: out of the camera's line of sight and the crash probe.
inline constexpr int kRagdollLayer = 9;

// Builds the rider under `body` (the bike's MainBody) inside a running engine.build, and puts a
// BikeAnimation on the bike's object. Returns the rider's root.
dl::GameObject& buildRider(dl::Engine& e, BikeControl& bike, dl::GameObject& body,
                           dl::GameObject& handlebar, const RiderBuild& build);

}  // namespace game
