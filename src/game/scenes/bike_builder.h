#pragma once
// Builds the rideable bike as scene content: the object tree that BikeControl expects (body,
// handlebar, wheel meshes on their axles, rider node, brake light, boost exhausts, surface-effect
// template, six sound channels, camera viewpoints, the bike's own gauges) with its tuning.
//
// Frame of the bike (local, metres): x right, y up, z forward; the origin lies between the
// wheel centres at the height of the resting axles.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vec.h"
#include "engine/render/material.h"
#include "game/bike/bike_control.h"
#include "game/bike/bike_records.h"
#include "game/garage/garage.h"

namespace dl {
class Engine;
}

namespace game {

// The bike's rigid body and its shape.
struct BikeFrame {
  float mass = 800.0f;        // kg, bike and rider: heavy enough to rest mid-travel on the springs
  float drag = 0.0f;          // 1/s, linear damping
  float angularDrag = 10.0f;  // 1/s; the physics step rewrites it by ground contact
  float wheelBase = 1.4f;     // m, between the axles
  dl::Vec3 chassisSize{0.35f, 0.55f, 1.3f};  // m, full extents of the body's box
  dl::Vec3 chassisCenter{0.0f, 0.5f, 0.0f};  // m, local centre of that box
  float wheelWidth = 0.12f;                  // m, of the wheel meshes
  int layer = 8;                             // physics layer of the bike's colliders
};

struct BikeTuning {
  BikeFrame frame;
  BikeSetting setting;  // tuning values only; the builder fills in the node references
  WheelSetting wheel;
  ControlMode controlMode = ControlMode::simple;
  bool activeControl = true;  // the ride's bike is the controlled one
};

// Reverse and `forwardGears` forward ratios: first gear runs out near speed 38, the top gear
// reaches `topSpeed` just past the engine's best revs, and the ones between are evenly spaced.
std::vector<float> gearsFor(float topSpeed, float wheelRadius, float shiftUpRPM, float reverse,
                            int forwardGears);

// The tuning of the game's standard bike: lively on flat ground, climbs ramps, lands jumps.
BikeTuning arcadeBikeTuning();

// The surface kinds the wheels recognise: "street", "dirt" and "grass".
std::vector<HitGround> standardSurfaces();

struct BikeBuild {
  std::string name = "Bike";
  std::string tag = "Player";
  dl::Vec3 position{0.0f};  // m, world
  float yaw = 0.0f;         // degrees
  // Shared looks of the body and the rider (the ride dresses them); null: plain paint.
  dl::MaterialPtr bodyMaterial;
  dl::MaterialPtr riderMaterial;
  int riderLook = 0;  // helmet, gloves and boots: GameConstant::GorilaNo in a ride
  // The garage bike's colours and parts (it must outlive the build); null: the standard bike.
  const BikeLook* look = nullptr;
};

// Creates the bike in `engine` and returns its controller. Runs as one build, so the bike is
// assembled with every field in place.
BikeControl& buildBike(dl::Engine& engine, const BikeTuning& tuning = arcadeBikeTuning(),
                       const BikeBuild& where = {});

}  // namespace game
