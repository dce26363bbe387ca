#pragma once
// The rider on the bike: feeds the rider's animator from the bike, pins hands and feet to the
// bike by inverse kinematics, throws the rider off as a ragdoll when a probe ray from the chest
// meets an obstacle at speed (the bike's `crash`), and seats him again after `RestTime`.
//
// The component sits on the bike (its root is the bike's root): the probe ignores the bike's
// own hierarchy, and the upright turn after a rest keeps this node's heading.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vec.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace game {

class BikeControl;

// Target nodes on the bike for hands and feet: grips and foot pegs; each may be empty.
struct IKPointsClass {
  dl::Ref<dl::GameObject> rightHand, leftHand, rightFoot, leftFoot;
};

class BikeAnimation : public dl::Component {
 public:
  // Probe tags that end the frame's step without a throw: track triggers and what is meant to
  // be brushed past, tested in this order.
  static constexpr const char* kIgnoredTags[] = {
      "Traffic",   "ParkingCollider", "Stunt",     "CheckPoint",    "Untagged",
      "NosPickUp", "Levelcomplete",   "LevelFail", "FinishTrigger", "TimePick"};
  static constexpr float kThrowSpeed = 50.0f;     // speed units above which a probe hit throws
  static constexpr float kProbeLength = 1.0f;     // m
  static constexpr float kReseatPush = 10000.0f;  // N, upward, for one step after a rest
  static constexpr float kGroundedHold = 2.0f;    // counts down at 10 per second: 0.2 s
  static constexpr float kSteerReturn = 10.0f;    // 1/s, "right" back to 0 when not riding
  static constexpr float kLeftFootSpeed = 30.0f;  // speed units; below it the left foot is free
  static constexpr float kLandingTime = 0.4f;     // s the rider takes to soak up a landing
  static constexpr float kHardLanding = 5.0f;     // m/s of fall that the rider soaks up fully

  dl::Ref<dl::Animator> animator;  // state: the animator on `player`, found at set-up
  bool ikActive = false;
  float RestTime = 5.0f;  // s of game time thrown
  IKPointsClass IKPoints;
  dl::Ref<dl::GameObject> myBike;
  dl::Ref<dl::GameObject> player;      // the rider's root: animator, ragdoll bodies below it
  dl::Ref<dl::GameObject> eventPoint;  // origin and orientation of the crash probe
  dl::Ref<dl::AudioSource> crashSound;
  // Layers the probe sees; the rider's own ragdoll layer is left out, so he never knocks
  // himself off.
  unsigned probeMask = dl::PhysicsWorld::kAllLayers;
  dl::Ref<dl::RigidBody> bikeRigidbody;  // state
  dl::Ref<BikeControl> BikeScript;       // state
  dl::Vec3 myPosition{0.0f};             // state: the rider's local pose on the body, at set-up
  dl::Quat myRotation{1, 0, 0, 0};
  float timer = 0.0f;  // state: s of rest left while thrown
  float steer = 0.0f;  // state: sent as "right"
  float speed = 0.0f;  // state: sent as "speed", negative when reversing
  float groundedTime = 0.0f;
  bool grounded = true;
  // state: sent as "landing": 1 (for a hard landing) the moment the bike comes down from a
  // flight, falling to 0 over kLandingTime; the rider's knees and back give with it.
  float landing = 0.0f;

  // true: the ragdoll is live (bodies dynamic, colliders on); false: inert.
  void DisableRagdoll(bool active);
  // Ends a crash at once (a revive): the rider is seated and the bike's crash cleared now.
  void EndCrash();
  bool thrown() const { return timer > 0.0f; }

 protected:
  void awake() override;  // set-up
  void frameStep() override;
  void animatorIK() override;

 private:
  struct BonePose {
    dl::Ref<dl::GameObject> bone;
    dl::Vec3 position{0.0f};
    dl::Quat rotation{1, 0, 0, 0};
  };
  void probe(bool& stepEnds);
  void throwRider();
  void ridingState();
  void seat();
  void animatorParameters(float dt);

  std::vector<BonePose> pose_;  // every bone below `player`, local, at set-up
  // The ragdoll's parts, found once at set-up (the rider's tree does not change).
  std::vector<dl::Ref<dl::RigidBody>> bodies_;
  std::vector<dl::Ref<dl::Collider>> colliders_;
  bool loose_ = false;      // the bones may have been moved by the ragdoll since seated
  float fallSpeed_ = 0.0f;  // m/s, downward, of the bike in the air (last frame)
  int ragdollState_ = -1;   // 1 live, 0 inert, -1 not set yet
};

}  // namespace game
