#pragma once
// Base of everything attached to a game object. The engine calls, in this lifetime:
//   awake        once, the first time the object is active in the hierarchy
//   onEnable     whenever the component becomes active-and-enabled
//   start        once, before its first frame step
//   fixedStep    every fixed step (0.02 s of game time), before the physics step
//   frameStep    every frame
//   lateFrameStep every frame, after timed sequences, tweens and the animator
//   animatorIK   during the animator's inverse-kinematics pass
//   onTriggerEnter / onTriggerExit  after a physics step, for trigger volumes
//   onDisable    whenever it stops being active-and-enabled
//   onDestroy    when its object is destroyed (at the end of the frame)
#include <string>

#include "engine/core/engine_system.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace dl {

class Collider;
class Device;
class Engine;
class GameObject;
class Input;
class Prefs;
class Time;
class Transform;
class TweenManager;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;
  // The engine's clock, input, store, device, tweens and systems (engine.h is not needed).
  Time& time() const;
  Input& input() const;
  Prefs& prefs() const;
  Device& device() const;
  TweenManager& tweens() const;
  template <class T>
  T& system() const {
    return systemOf<T>(engine());
  }
  template <class T>
  T* findSystem() const {
    return findSystemOf<T>(engine());
  }
  const std::string& name() const;
  const std::string& tag() const;
  bool compareTag(const std::string& tag) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* getComponent() const;

  // Timed sequences owned by this component (see routine.h).
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  // Calls `action` after `seconds` of game time (or real time), as a timed sequence.
  RoutineId invoke(float seconds, std::function<void()> action, bool realTime = false);

 protected:
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  // The empty steps note that this component has none of its own, so the engine stops calling
  // them (most components of a scene have no per-frame work).
  virtual void fixedStep() { noSteps_ |= kNoFixedStep; }
  virtual void frameStep() { noSteps_ |= kNoFrameStep; }
  virtual void lateFrameStep() { noSteps_ |= kNoLateFrameStep; }
  virtual void animatorIK() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class ComponentCalls;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // onEnable was called and onDisable not yet
  bool destroyed_ = false;
  bool hasRoutines_ = false;
  static constexpr unsigned char kNoFixedStep = 1, kNoFrameStep = 2, kNoLateFrameStep = 4;
  unsigned char noSteps_ = 0;  // steps found empty (the base's ran)
  // Step lists it left before its start, to join again in its place when it starts (same flags).
  unsigned char parked_ = 0;
  uint64_t order_ = 0;  // rises with creation: a component's place in the step lists
};

// Lets engine modules (physics triggers, the animator) call the protected callbacks.
class ComponentCalls {
 public:
  static void triggerEnter(Component& c, Collider& other) { c.onTriggerEnter(other); }
  static void triggerExit(Component& c, Collider& other) { c.onTriggerExit(other); }
  static void animatorIK(Component& c) { c.animatorIK(); }
};

}  // namespace dl
