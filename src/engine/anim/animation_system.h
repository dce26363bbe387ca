#pragma once
// Runs the enabled animators at the engine's animate stage (after tweens, before the late frame
// step), in the order they were enabled.
#include <cstddef>
#include <vector>

#include "engine/core/engine_system.h"

namespace dl {

class Animator;
class Engine;

class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(Engine& /*engine*/) {}
  void animate(float dt) override;
  void add(Animator& a);
  void remove(Animator& a);
  size_t count() const { return animators_.size(); }

 private:
  std::vector<Animator*> animators_;
};

}  // namespace dl
