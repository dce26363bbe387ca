#pragma once
// Plain records of the bike: its nodes, gauges, lights, sound channels, effects and tuning.
// Everything here is scene content filled in by the bike builder; the defaults apply where the
// builder gives nothing. References point into the bike's own object tree.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/vec.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/light.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/widgets.h"

namespace game {

// The visible wheel and axle nodes.
struct ConnectWheel {
  dl::Ref<dl::GameObject> wheelFront;  // wheel meshes: spun, and their positions place the wheels
  dl::Ref<dl::GameObject> wheelBack;
  dl::Ref<dl::GameObject> AxleFront;  // axles: moved up and down as the visible suspension
  dl::Ref<dl::GameObject> AxleBack;
};

struct WheelSetting {
  float Radius = 0.3f;        // m
  float Weight = 1000.0f;     // kg, mass of each physics wheel (the game's bike sets a real one)
  float Distance = 0.2f;      // m, suspension travel
  float SpinDamping = 0.25f;  // N m s, spin damping of each physics wheel (acts as rolling drag)
  float RollingResistance = 0.0f;  // share of each tyre's load that resists its rolling
};

struct BikeWheels {
  ConnectWheel wheels;
  WheelSetting setting;
};

// Gauges on the bike itself; the follow camera mirrors its screen dashboard into them.
struct Speedometers {
  dl::Ref<dl::Image> tachometerNeedle;
  dl::Ref<dl::Image> barShiftGUI;  // boost bar
  dl::Ref<dl::Text> speedText;
  dl::Ref<dl::Text> GearText;
};

struct BikeLights {
  std::vector<dl::Ref<dl::Light>> brakeLights;
};

struct BikeSounds {
  dl::Ref<dl::AudioSource> IdleEngine;
  dl::Ref<dl::AudioSource> LowEngine;
  dl::Ref<dl::AudioSource> HighEngine;
  dl::Ref<dl::AudioSource> lowCrash;  // carried, never played
  dl::Ref<dl::AudioSource> nitro;
  dl::Ref<dl::AudioSource> switchGear;
};

struct BikeParticles {
  // Copied once per wheel as that wheel's surface effect; carries a particle emitter.
  dl::Ref<dl::GameObject> brakeParticleTemplate;
  dl::Ref<dl::ParticleEmitter> shiftParticle1;  // boost exhaust
  dl::Ref<dl::ParticleEmitter> shiftParticle2;
};

// One kind of ground the wheels recognise by the tag of its colliders.
struct HitGround {
  std::string tag = "street";
  bool grounded = false;  // throws up dust while ridden over at speed
  dl::AudioClipPtr brakeSound;
  dl::AudioClipPtr groundSound;
  dl::Color brakeColor;      // start colour of the wheel's particles on this ground
  float rollingDrag = 0.0f;  // share of the wheel's load that pulls against the bike's motion here
};

// Tuning of one bike.
struct BikeSetting {
  bool showNormalGizmos = false;     // editor drawing only
  std::vector<HitGround> hitGround;  // tested in list order
  dl::Ref<dl::GameObject> bikerMan;
  std::vector<dl::Ref<dl::GameObject>> cameraSwitchView;
  dl::Ref<dl::GameObject> MainBody;         // visible body, leaned and pitched every frame
  dl::Ref<dl::GameObject> bikeSteer;        // handlebar
  float maxWheelie = 40.0f;                 // degrees
  float speedWheelie = 30.0f;               // degrees per second at speed 50
  float slipBrake = 3.0f;                   // grip divisor aimed at while braking with throttle
  float springs = 35000.0f;                 // N/m
  float dampers = 4000.0f;                  // N s/m
  float bikePower = 120.0f;                 // N m, engine torque base
  float shiftPower = 150.0f;                // N m, engine torque base while boosting
  float brakePower = 8000.0f;               // N m
  dl::Vec3 shiftCentre{0.0f, -0.6f, 0.0f};  // m, centre of mass while riding
  float maxSteerAngle = 30.0f;  // degrees; also the speed scale of the steering reduction
  float maxTurn = 1.5f;         // lean per degree of handlebar angle
  float shiftDownRPM = 1500.0f;
  float shiftUpRPM = 4000.0f;
  float idleRPM = 700.0f;
  float stiffness = 1.0f;  // friction stiffness of both wheels
  bool automaticGear = true;
  std::vector<float> gears{-10.0f, 9.0f, 6.0f, 4.5f, 3.0f, 2.5f};  // index 0 is reverse
  float LimitBackwardSpeed = 60.0f;                                // speed units
  float LimitForwardSpeed = 220.0f;                                // speed units
  // Handling beyond the declared fields; the defaults keep the plain behaviour of a bike that
  // does not set them.
  float engineBrakeTorque = 0.0f;  // N m at the crank with the throttle shut (times the gear)
  float airPull = 0.0f;            // m/s², extra downward pull while both wheels are in the air
  float kickDownRPM = 0.0f;        // rpm: with the throttle on below this, shift down (0: off)
  float fastSteerRate = 0.1f;      // keyboard steering per physics step at fastSteerSpeed
  float fastSteerSpeed = 150.0f;   // speed units; the rate eases from 0.1 at 0 to it
  float fastSteerKey = 1.0f;       // share of the bar a held key asks for at fastSteerSpeed
  // Share of its grip the front tyre may be asked for in a turn: at speed the bar steers by
  // slip angle relative to where the tyre travels, up to the angle that gives this share, so
  // full lock turns as hard as the tyres allow and a slide is caught (0: the plain lock only).
  float cornerGrip = 0.0f;
  // Share of the rear tyre's grip the engine may use: the drive torque is capped at it, so the
  // throttle never spins the rear wheel up and leaves side grip for steering (0: no cap).
  float tractionGrip = 0.0f;
  float boostPush = 0.0f;  // m/s², forward push while boosting with the rear wheel down
  // 1/s²: stiffness of the in-air pull of the nose toward the line of flight, in pitch and in
  // heading (0: none).
  float airAlign = 0.0f;
  // m², drag area (drag coefficient times frontal area) of bike and rider: the air holds the
  // bike back with 0.5·ρ·dragArea·v², so lifting off at speed slows it the way a rider expects.
  float dragArea = 0.0f;
};

// Fixed numbers of every bike's physics step.
namespace bikeconst {
inline constexpr float kAirDensity = 1.2f;               // kg/m³
inline constexpr float kWantedRpmPerThrottle = 5500.0f;  // rpm the full throttle asks for
inline constexpr float kWantedRpmEase = 0.1f;            // share of the way per step
inline constexpr float kStandstillBrake = 3000.0f;       // N m on both wheels, throttle shut
inline constexpr float kStandstillSpeed = 3.0f;          // speed units below which it holds
inline constexpr float kOverSpeedBrake = 2000.0f;        // N m at the speed limit
inline constexpr float kDriveTorqueEase = 0.1f;          // share of the way per step
inline constexpr float kBrakeLightOn = 8.0f;             // intensity of a lit brake light
inline constexpr float kBrakeLightEase = 0.1f;           // share of the way per step
inline constexpr float kSteerRate = 0.1f;                // keyboard steering per step at rest
inline constexpr float kTouchSteerRate = 0.07f;          // on-screen steering per step
inline constexpr float kStickFastSteerRate = 0.04f;      // stick steering per step at speed
// Sideways slip, in radians as the wheel reports it, past which a tyre skids: the sideways
// grip curve peaks at 0.2 rad (11°), so the sound starts just past the peak and the smoke a
// little later.
inline constexpr float kSkidSoundSlip = 0.2f;
inline constexpr float kSkidSmokeSlip = 0.25f;
}  // namespace bikeconst

// One physics wheel and the nodes that show it.
struct WheelComponent {
  dl::Ref<dl::GameObject> wheel;
  dl::Ref<dl::GameObject> axle;
  dl::Ref<dl::WheelCollider> collider;
  dl::Vec3 startPos{0.0f};  // m, the axle's local position at assembly
  float rotation = 0.0f;    // degrees, accumulated spin of the wheel mesh
  float maxSteer = 0.0f;    // degrees, steering lock of this wheel
  bool drive = false;       // receives motor torque
  float pos_y = 0.0f;       // m, local height of the physics wheel's node at assembly
};

}  // namespace game
