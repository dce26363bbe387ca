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
