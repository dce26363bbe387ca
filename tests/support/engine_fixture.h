#pragma once
// An engine stepped with an exact clock, and tolerance helpers for vectors and rotations.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/math/rotation.h"

namespace dl::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() {
    setLogEcho(false);
    clearLog();
  }
  ~EngineFixture() override { setLogEcho(true); }
  // The engine goes first, while whatever the test's components point at still exists.
  void TearDown() override { engine_.reset(); }

  void stepFrames(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i)
      engine.step(dt);
  }
  // Steps whole frames of `dt` until at least `seconds` of real time have passed.
  void stepRealSeconds(double seconds, float dt = kFrame) {
    double end = engine.time().realtimeSinceStartup() + seconds - 1e-9;
    while (engine.time().realtimeSinceStartup() < end)
      engine.step(dt);
  }
  // Steps until at least `seconds` of game time have passed (the time scale must be above 0).
  void stepGameSeconds(double seconds, float dt = kFrame) {
    double end = engine.time().time() + seconds - 1e-9;
    while (engine.time().time() < end)
      engine.step(dt);
  }

  std::optional<Engine> engine_{std::in_place};
  Engine& engine = *engine_;
};

inline ::testing::AssertionResult vecNear(const Vec3& a, const Vec3& b, float tol) {
  if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", "
         << b.z << "), tolerance " << tol;
}

inline ::testing::AssertionResult rotNear(const Quat& a, const Quat& b, float degrees) {
  float angle = Angle(a, b);
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

}  // namespace dl::test

#define EXPECT_VEC3_NEAR(a, b, tol) EXPECT_TRUE(::dl::test::vecNear((a), (b), (tol)))
#define EXPECT_ROT_NEAR(a, b, deg) EXPECT_TRUE(::dl::test::rotNear((a), (b), (deg)))
