#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"

namespace dl {

void AnimationSystem::animate(float dt) {
  // By index: an IK handler may switch an animator off while the list is walked.
  for (size_t i = 0; i < animators_.size(); ++i)
    animators_[i]->evaluate(dt);
}

void AnimationSystem::add(Animator& a) {
  if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end())
    animators_.push_back(&a);
}

void AnimationSystem::remove(Animator& a) {
  animators_.erase(std::remove(animators_.begin(), animators_.end(), &a), animators_.end());
}

}  // namespace dl
