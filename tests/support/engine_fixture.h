#pragma once
// An engine stepped with an exact clock, and tolerance helpers for vectors and rotations.
// The fixture reaches its engine through its own calls (objects, the clock, the services), so a
// test that needs nothing more does not include the engine's header.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine_system.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/rotation.h"

namespace dl {
class Component;
class Device;
class Engine;
class GameObject;
class Input;
class Prefs;
class Transform;
}  // namespace dl

namespace dl::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture();
  ~EngineFixture() override;
  // The engine goes first, while whatever the test's components point at still exists.
  void TearDown() override;
  // A fresh engine in the place of the old one (`engine` refers to the new one).
  void restartEngine();

  void step(float dt = kFrame);
  void stepFrames(int frames, float dt = kFrame);
  // Steps whole frames of `dt` until at least `seconds` of real time have passed.
  void stepRealSeconds(double seconds, float dt = kFrame);
  // Steps until at least `seconds` of game time have passed (the time scale must be above 0).
  void stepGameSeconds(double seconds, float dt = kFrame);

  // The engine's calls most tests make.
  GameObject& createObject(const std::string& name, Transform* parent = nullptr);
  void destroy(GameObject& object);
  void destroy(Component& component);
  // "Name" or "Root/Child"; active objects only unless includeInactive.
  GameObject* find(const std::string& path, bool includeInactive = false) const;
  void build(const std::function<void(Engine&)>& build);
  Time& time();
  Input& input();
  Prefs& prefs();
  Device& device();
  template <class T>
  T& system() {
    return systemOf<T>(engine);
  }
  template <class T>
  T* findSystem() const {
    return findSystemOf<T>(engine);
  }

 private:
  std::unique_ptr<std::optional<Engine>> storage_;

 protected:
  std::optional<Engine>& engine_;
  Engine& engine;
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
