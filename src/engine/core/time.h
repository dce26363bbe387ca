#pragma once
// The frame clock. Game time is real frame time times the time scale; fixed steps have a constant
// length of game time. Real time is unaffected by the scale. A frame's real time is capped.
#include <cstdint>

namespace dl {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;      // s of game time per fixed step
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;  // s of real time a frame may count

  // Game time of this frame; inside a fixed step, the fixed step's length.
  float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double fixedTime() const { return fixedTime_; }
  double realtimeSinceStartup() const { return realTime_; }
  int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  // The one place the global time scale is written; the last writer wins.
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

  // The clock's whole state, to be set back as it was: a recorded ride played back runs on the
  // clock it was ridden on (where the fixed steps fall between frames, and the same roundings).
  struct State {
    double time = 0, fixedTime = 0, realTime = 0;
    float timeScale = 1, deltaTime = 0, unscaledDeltaTime = 0;
  };
  State state() const {
    return {time_, fixedTime_, realTime_, timeScale_, deltaTime_, unscaledDeltaTime_};
  }
  void restore(const State& s) {
    time_ = s.time;
    fixedTime_ = s.fixedTime;
    realTime_ = s.realTime;
    timeScale_ = s.timeScale;
    deltaTime_ = s.deltaTime;
    unscaledDeltaTime_ = s.unscaledDeltaTime;
  }

 private:
  friend class Engine;
  float timeScale_ = 1.0f;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double fixedTime_ = 0.0;
  double realTime_ = 0.0;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace dl
