/*
 * Plays time-sorted keys as offsets on a base pose read from the transform. Enabling rewinds the
 * clock and each frame step advances it, and both then rebuild the whole local pose from clock and
 * base, so nothing accumulates from frame to frame.
 */
#include "engine/anim/animation.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/rotation.h"

namespace dl {

bool Animation::finished() const {
  return !loop && (keys.empty() || elapsed_ >= keys.back().time);
}

void Animation::onEnable() {
  // Captured at the first enable only: a one-shot keeps its end pose when disabled, and taking
  // that as the new base would shift the object further on each replay.
  if (!captured_) {
    basePosition_ = transform().localPosition();
    baseRotation_ = transform().localRotation();
    baseScale_ = transform().localScale();
    captured_ = true;
  }
  elapsed_ = 0;
  apply();
}

void Animation::onDisable() {
  // A looping animation settles back to its rest pose; a one-shot keeps its end pose.
  if (loop && captured_) {
    transform().setLocalPosition(basePosition_);
    transform().setLocalRotation(baseRotation_);
    transform().setLocalScale(baseScale_);
  }
}

void Animation::frameStep() {
  if (keys.empty()) return;
  float dt = playInRealTime ? time().unscaledDeltaTime() : time().deltaTime();
  float length = keys.back().time;
  elapsed_ += dt;
  if (loop && length > 0) elapsed_ = Mathf::Repeat(elapsed_, length);
  apply();
}

void Animation::apply() {
  if (keys.empty()) return;
  float t = std::min(elapsed_, keys.back().time);
  size_t i = 0;
  // Finds the pair of keys around t: with keys at 0, 1 and 3 s, t = 2 stops at i = 1 and gives f =
  // 0.5. At a single key a and b coincide, and the zero span gives f = 1.
  while (i + 1 < keys.size() && keys[i + 1].time < t)
    ++i;
  const PoseKey& a = keys[i];
  const PoseKey& b = keys[std::min(i + 1, keys.size() - 1)];
  float span = b.time - a.time;
  float f = span > 0 ? Mathf::Clamp01((t - a.time) / span) : 1.0f;
  Vec3 pos = glm::mix(a.position, b.position, f);
  Vec3 euler = glm::mix(a.eulerAngles, b.eulerAngles, f);
  Vec3 scale = glm::mix(a.scale, b.scale, f);
  transform().setLocalPosition(basePosition_ + pos);
  transform().setLocalRotation(baseRotation_ * Euler(euler));
  transform().setLocalScale(baseScale_ * scale);
}

}  // namespace dl
