/*
 * Turns each option on a handle into a fresh lookup by id and a direct write to the live record,
 * then returns a copy of the handle so calls can be chained. The pointer found is used at once and
 * not kept, since the manager frees dead records.
 */
#include "engine/tween/tween_handle.h"

#include <algorithm>

#include "engine/tween/tween_manager.h"

namespace dl {

Tween* TweenHandle::find() const {
  return manager_ ? manager_->find(id_) : nullptr;
}

TweenHandle TweenHandle::delay(float seconds) const {
  if (Tween* t = find(); t && !t->started) t->delayLeft = std::max(0.0f, seconds);
  return *this;
}

TweenHandle TweenHandle::ease(Ease ease) const {
  if (Tween* t = find()) t->ease = ease;
  return *this;
}

TweenHandle TweenHandle::loops(int count, LoopType type) const {
  if (Tween* t = find()) {
    // A count of -5 becomes -1, endless; 0 becomes 1.
    t->loops = count < 0 ? -1 : std::max(count, 1);
    t->loopType = type;
  }
  return *this;
}

TweenHandle TweenHandle::realTime(bool on) const {
  if (Tween* t = find()) t->realTime = on;
  return *this;
}

TweenHandle TweenHandle::onUpdate(std::function<void()> callback) const {
  if (Tween* t = find()) t->onUpdate = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::onComplete(std::function<void()> callback) const {
  if (Tween* t = find()) t->onComplete = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::target(const void* key) const {
  if (Tween* t = find()) t->target = key;
  return *this;
}

TweenHandle TweenHandle::owner(ObjectId id) const {
  if (Tween* t = find()) t->owner = id;
  return *this;
}

bool TweenHandle::isActive() const {
  return find() != nullptr;
}

void TweenHandle::kill(bool complete) const {
  // Goes by id because the manager must be marked busy before it finds the tween and runs
  // callbacks.
  if (manager_) manager_->killTween(id_, complete);
}

}  // namespace dl
