#pragma once
// A module of the engine that takes part in the frame (physics, tweens, animation, rendering,
// audio).
// Systems are created on first use by engine.system<T>() and live as long as the engine.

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

}  // namespace dl
