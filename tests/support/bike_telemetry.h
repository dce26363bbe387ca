#pragma once
// Handling figures of one bike tuning, measured on a flat 12 km street built in code: each run
// gets an engine of its own stepped with an exact clock (one 0.02 s frame per physics step), and
// the rider only holds keys and axes, never steers (a bike that veers shows it).
#include "game/scenes/bike_builder.h"

namespace game::telemetry {

struct Figures {
  double zeroTo60 = -1.0;   // s, -1: never got there
  double zeroTo100 = -1.0;  // s
  float topSpeed = 0.0f;    // speed units, highest in 60 s of full throttle
  // Throttle shut at 150 (or at the top speed when that is lower), rolling to 60.
  double liftOffSeconds = -1.0;
  float liftOffMetres = 0.0f;
  // Brake held from 150 (or the top speed) to a stop.
  double brakeSeconds = -1.0;
  float brakeMetres = 0.0f;
  // From 60 in second gear or above: speed gained in 3 s of full throttle, with and without boost.
  float plainGain = 0.0f;
  float boostGain = 0.0f;
  float boostYawRate = 0.0f;  // rad/s, largest yaw rate in those 3 s of boost (no steering)
  float boostOverTop = 0.0f;  // speed units: highest speed boosting from the top speed
  float reverseTop = 0.0f;    // speed units, highest in 8 s of the reverse key
  // Thrown 4 m up at 80 with the brake held, then landing: the engine's lowest revs in the air
  // against the idle, and its highest revs within 1.5 s of landing.
  float airLowestRpm = 0.0f;
  float landingHighestRpm = 0.0f;
  float idleRpm = 0.0f;
};

// A tap of the Right key at a steady speed: how soon the heading answers, how soon it settles
// after the release and how far it turned.
struct SteeringTap {
  double respondSeconds = -1.0;  // from the press until the heading has moved 0.5 degrees
  double settleSeconds = -1.0;   // from the release until the yaw rate stays under 0.05 rad/s
  float turnDegrees = 0.0f;      // heading change 2 s after the release
};
SteeringTap measureTap(const BikeTuning& tuning, float speed, double tapSeconds);

// Every figure above for one tuning (about 4 minutes of game time).
Figures measure(const BikeTuning& tuning);

// The figures one run gives, in parts, for tests that need only some.
struct Acceleration {
  double zeroTo60 = -1.0, zeroTo100 = -1.0;
  float topSpeed = 0.0f;
};
Acceleration measureAcceleration(const BikeTuning& tuning, double seconds = 60.0);
void measureLiftOff(const BikeTuning& tuning, Figures& out);
void measureBraking(const BikeTuning& tuning, Figures& out);
void measureBoost(const BikeTuning& tuning, Figures& out);
void measureReverse(const BikeTuning& tuning, Figures& out);
void measureAir(const BikeTuning& tuning, Figures& out);

}  // namespace game::telemetry
