#pragma once
// What the engine sounds like it is doing, one physics step at a time: the engine speed heard,
// the note its cylinder fires at, and the rev limiter's cut.
//
// On the ground the heard speed follows the revs the rear wheel turns the engine at, eased over
// a few hundredths of a second: a gear change is a drop in pitch at once, as the clutch bites,
// where the gauge's rpm takes half a second to settle. In the air the wheel no longer holds the
// engine, so the heard speed follows the throttle instead, slowly, and never below a tick-over:
// a wheel stopped by the brake in flight is not heard as a stall.
//
// The note rises a little faster than the engine speed (a shift that drops the revs by a quarter
// drops the note by more than a quarter: the ear hears a gear change even as the bike pulls on
// through it) and levels off at kIdleHz at a standstill.
namespace game {

class EngineNote {
 public:
  static constexpr float kIdleHz = 62.0f;        // the note at a standstill
  static constexpr float kTopRpm = 5500.0f;      // the revs at the limit ...
  static constexpr float kTopHz = 250.0f;        // ... sound this note
  static constexpr float kRise = 1.1f;           // the note goes as the revs to this power
  static constexpr float kGroundEase = 0.03f;    // s: the heard revs follow the wheel's
  static constexpr float kAirEase = 0.35f;       // s: in the air, the throttle's
  static constexpr float kAirIdleRpm = 1500.0f;  // the tick-over in the air, throttle shut
  static constexpr float kLimiterRpm = 5300.0f;  // the rev limiter cuts in above this
  static constexpr int kCutPeriod = 5;           // steps: the limiter's stutter, ...
  static constexpr int kCutSteps = 2;            // ... of which this many are cut

  // The note for an engine speed.
  static float noteHz(float rpm);

  // One physics step of `dt` s. `wheelRpm`: the revs the drive wheel turns the engine at;
  // `grounded`: the drive wheel is on the ground; `throttleRpm`: the revs the throttle asks for
  // (what the engine runs up to with nothing to drive).
  void step(float dt, float wheelRpm, bool grounded, float throttleRpm);

  float rpm() const { return rpm_; }
  float noteHz() const { return noteHz(rpm_); }
  // The pitch to play a clip at whose note at pitch 1 is `clipHz`.
  float pitchFor(float clipHz) const { return noteHz() / clipHz; }
  // This step falls in the limiter's cut: the sparks are off, the exhaust goes quiet.
  bool limiterCut() const { return cutStep_ >= 0 && cutStep_ < kCutSteps; }

 private:
  float rpm_ = 0.0f;
  int cutStep_ = -1;  // step within the stutter's period while on the limiter, else -1
};

}  // namespace game
