#pragma once
// A module of the engine that takes part in the frame (physics, tweens, animation, rendering,
// audio).
// Systems are created on first use by engine.system<T>() and live as long as the engine.
#include <memory>
#include <typeindex>
#include <typeinfo>

namespace dl {

class Engine;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Right after the input poll (the UI turns pointer input into clicks here).
  virtual void frameStart() {}
  // After every component's fixed step, once per fixed step (dt = 0.02 s of game time):
  // the physics step and its trigger callbacks.
  virtual void physicsStep(float /*dt*/) {}
  // After timed sequences resume: the tweens, by game time (dt) or real time (realDt).
  virtual void tween(float /*dt*/, float /*realDt*/) {}
  // After tweens: the animator and its inverse-kinematics callbacks.
  virtual void animate(float /*dt*/) {}
  // After the late frame step.
  virtual void render() {}
  // Before the objects of the old scene are destroyed on a scene load.
  virtual void sceneUnloading() {}
};

// The system of `engine` of type T, created on first use, and the one that exists or null: what
// engine.system<T>() and engine.findSystem<T>() do, for code that has an engine but does not
// include its header.
EngineSystem* findSystem(const Engine& engine, std::type_index type);
EngineSystem& addSystem(Engine& engine, std::type_index type, std::unique_ptr<EngineSystem> system);
template <class T>
T& systemOf(Engine& engine) {
  if (EngineSystem* found = findSystem(engine, typeid(T))) return static_cast<T&>(*found);
  return static_cast<T&>(addSystem(engine, typeid(T), std::make_unique<T>(engine)));
}
template <class T>
T* findSystemOf(const Engine& engine) {
  return static_cast<T*>(findSystem(engine, typeid(T)));
}

}  // namespace dl
