#pragma once
// The rideable bike: two ray-cast suspension wheels on the bike's rigid body, driven by an engine
// and gearbox model, with brakes, steering, lean, wheelie, boost and engine sounds.
//
// Files: assembly and sound switches in bike_assembly.cpp; the fixed step in bike_physics_step.cpp
// (input, gearbox, drive) with its per-wheel pass in bike_wheel_pass.cpp, surface effects in
// bike_surface_effects.cpp and the engine sound layers in bike_engine_sound.cpp; the frame step
// in bike_frame_step.cpp; gear changes and boost refill in bike_gearbox.cpp.
//
// All fields are public so the scene builder, the camera, the rider animation and the track
// triggers can reach them; those marked "state" are run-time state no scene should set.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vec.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "game/audio/engine_note.h"
#include "game/bike/bike_records.h"
#include "game/bike/control_mode.h"

namespace dl {
class Input;
}  // namespace dl

namespace game {

class BikeControl : public dl::Component {
 public:
  // Speed unit: metres per second times this.
  static constexpr float kSpeedFactor = 2.7f;
  // The engine never revs past this; a step that would gets dropped back to kRpmLimiterDrop.
  static constexpr float kRpmLimit = 5500.0f;
  static constexpr float kRpmLimiterDrop = 5200.0f;

  dl::Ref<dl::Camera> FOV;  // main camera, filled at start; the boost widens its field of view
  dl::Ref<dl::GameObject> SpeedEffect;
  ControlMode controlMode = ControlMode::simple;
  bool activeControl = false;  // reads input at all; written by the bike switcher
  std::vector<dl::Ref<dl::GameObject>> Passengers;  // carried, read by nothing
  bool isGirlCustomer = false;                      // carried, read by nothing
  BikeWheels bikeWheels;
  Speedometers speedometers;
  BikeLights bikeLights;
  BikeSounds bikeSounds;
  BikeParticles bikeParticles;
  std::array<dl::Ref<dl::GameObject>, 4> Particle;  // state: surface effect per wheel index
  BikeSetting bikeSetting;
  dl::Quat SteerRotation{1, 0, 0, 0};  // state: rest rotation of the handlebar
  bool grounded = true;                // after a step: the rear wheel's ground state
  float MotorRotation = 0.0f;          // state: degrees, visual lean of the body
  bool crash = false;                  // rider thrown off; written by the rider animation
  float steer = 0.0f;                  // -1..1, smoothed steering input
  bool brake = false;                  // handbrake
  float slip = 0.0f;                   // state: divisor of the rear wheel's grip (1 = normal)
  bool Backward = false;               // reverse-drive latch
  float steer2 = 0.0f;                 // degrees, smoothed handlebar angle for the lean
  float accel = 0.0f;                  // state: -1..1, throttle (+) or brake / reverse (-)
  bool shifmotor = false;              // state: boost armed
  float curTorque = 100.0f;            // N m, torque base of the current step
  float powerShift = 100.0f;           // boost reserve, 100 is a full bar
  bool shift = false;                  // boost button held
  float flipRotate = 0.0f;             // state: degrees, 180 while upside down
  float speed = 0.0f;                  // speed units, recomputed every physics step
  float speedLinesShown = 0.0f;        // strength of the speed lines, 0 (off) to 1
  std::array<float, 22> efficiencyTable{0.6f,  0.65f, 0.7f,  0.75f, 0.8f,  0.85f, 0.9f,  1.0f,
                                        1.0f,  0.95f, 0.80f, 0.70f, 0.60f, 0.5f,  0.45f, 0.40f,
                                        0.36f, 0.33f, 0.30f, 0.20f, 0.10f, 0.05f};
  float efficiencyTableStep = 250.0f;    // rpm, width of one band of the table
  float shiftDelay = 0.0f;               // state: s of scene time before which no gear change
  float Pitch = 0.0f;                    // state: engine sound pitch
  float PitchDelay = 0.0f;               // state: pitch of the previous step
  float shiftTime = 0.0f;                // state: 1 after an up-shift, 2 after a down-shift
  int32_t currentGear = 0;               // index into gears; 0 is reverse
  bool NeutralGear = true;               // manual gearbox only
  float motorRPM = 0.0f;                 // rpm, engine speed
  float wantedRPM = 0.0f;                // state: rpm the throttle asks for
  float driveRPM = 0.0f;                 // rpm the wheel turns the engine at; motorRPM eases to it
  EngineNote engineNote;                 // state: the engine speed and note heard
  float w_rotate = 0.0f;                 // state: degrees, wheel spin held while braking
  dl::Ref<dl::RigidBody> myRigidbody;    // state: found at assembly
  bool shifting = false;                 // state: the boost ran in the last step
  float Wheelie = 0.0f;                  // state: degrees, nose-up pitch of the body
  dl::Quat deltaRotation1{1, 0, 0, 0};   // state: visual rotation of the body node
  dl::Quat deltaRotation2{1, 0, 0, 0};   // state: roll correction of the rigid body
  float accelFwd = 0.0f;                 // on-screen throttle
  float accelBack = 0.0f;                // on-screen brake / reverse
  float steerAmount = 0.0f;              // on-screen steering
  std::array<WheelComponent, 2> wheels;  // state: 0 front, 1 rear
  bool isBoostFOV = false;               // state: the boost view is on

  // Creates one physics wheel on a new child object at the wheel node's position.
  WheelComponent SetWheelComponent(dl::Ref<dl::GameObject> wheel, dl::Ref<dl::GameObject> axle,
                                   bool drive, float maxSteer, float height);
  void TurnOffSounds();
  void TurnOnSounds();
  void ShiftUp();
  void ShiftDown();
  void addBoost(float amount);
  // Puts the bike back on its wheels where it is, at rest: heading `yaw` (degrees), lifted a
  // little so the wheels come down onto the ground. Used by the upright key and by the bike
  // itself when it has been stuck for a few seconds.
  void standUpright(float yaw);
  // Degrees: where the bike points on the ground plane, also when it stands on one wheel.
  float groundHeading() const;
  // Seconds a bike that cannot ride on (on its side, on one wheel, wedged) waits before it puts
  // itself back on its wheels.
  static constexpr float kStuckSeconds = 3.0f;

  // Seconds of game time since the bike's scene was built (the gear-change clock).
  float sceneTime() const;

 protected:
  void awake() override;  // assembly
  void start() override;
  void fixedStep() override;
  void frameStep() override;

 private:
  // Physics step stages (bike_physics_step.cpp).
  void setUpBody();
  void airDrag();  // quadratic in speed, on the body
  void watchForStuck(float dt);
  void readInput();
  // What the rider's hands ask of the bar: the steering keys held (-1 left, 1 right, 0 none or
  // both) and the stick's raw axis.
  struct SteeringHands {
    float keys = 0.0f;
    float stick = 0.0f;
  };
  float steeringTarget(const SteeringHands& hands) const;  // -1..1, where the bar is steered to
  // Per step, how fast it gets there.
  float steeringRate(const dl::Input& in, const SteeringHands& hands) const;
  void updateBrakeLights();
  void automaticGearbox();
  bool wantsKickDown() const;
  bool rearOnGround() const;  // the drive wheel touches (or there is no wheel to ask)
  float roadRpm() const;      // rpm of a drive wheel rolling at the bike's speed
  // Degrees of steering of wheel w: `plain` by the lock rule, up to `lock` either way.
  float steerAngleFor(const WheelComponent& w, const dl::WheelCollider& c, float plain,
                      float lock) const;
  float tractionLimit(const dl::WheelCollider& rear) const;  // N m, drive torque cap
  void reverseLatch();
  void engineSpeed(float sampleSum, int sampleCount);
  void driveAndSteer();
  // Per-wheel pass (bike_wheel_pass.cpp).
  void wheelPass(int i, float dt, float& sampleSum, int& sampleCount);
  void brakesAndGrip(int i);
  float closedThrottleBrake(int i) const;
  void airAlign(float share);  // `share` of the step's in-air alignment  // N m of wheel i
                               // with the throttle shut
  void boostBlock(float dt);
  void groundContact(int i, float dt);
  // Surface effects of a grounded wheel (bike_surface_effects.cpp).
  void surfaceEffects(int i, const dl::WheelHit& hit, float dt);
  // The pull the ground under a wheel adds against the bike's motion, as a share of the wheel's
  // load (a field's grass), and its force on the body.
  float groundDrag(const dl::WheelHit& hit) const;
  void holdBackOnSoftGround(float drag);
  // The emitter of wheel i's surface effect (Particle[i]), or null while it has none: looked up
  // on the effect once, not among its components every step.
  dl::ParticleEmitter* effectEmitter(int i);
  // Engine sound layers (bike_engine_sound.cpp).
  void engineSound();
  // Frame step stages (bike_frame_step.cpp).
  void speedEffect(float dt);
  void manualGearKeys();
  void bodyMotion(float dt);

  double sceneStart_ = 0.0;         // game time when the bike was assembled
  float loggedPowerShift_ = -1.0f;  // boost reserve last written to the log
  float stuckFor_ = 0.0f;           // s the bike has been unable to ride on
  bool standingUp_ = false;         // stood upright since the last physics step
  std::array<dl::Ref<dl::ParticleEmitter>, 2> effectEmitters_;  // of Particle[0] and [1]
  std::array<dl::Ref<dl::AudioSource>, 2> effectSounds_;
};

}  // namespace game
