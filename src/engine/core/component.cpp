/*
 * Gives a component its shortcuts to the engine's services and its control over being enabled and
 * over timed sequences. Each call goes through the owning object, so none of the shortcuts works
 * before owner_ is set.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace dl {

Transform& Component::transform() const {
  return owner_->transform();
}
Engine& Component::engine() const {
  return owner_->engine();
}
Time& Component::time() const {
  return engine().time();
}
Input& Component::input() const {
  return engine().input();
}
Prefs& Component::prefs() const {
  return engine().prefs();
}
Device& Component::device() const {
  return engine().device();
}
TweenManager& Component::tweens() const {
  return engine().tweens();
}
const std::string& Component::name() const {
  return owner_->name();
}
const std::string& Component::tag() const {
  return owner_->tag();
}
bool Component::compareTag(const std::string& tag) const {
  return owner_->compareTag(tag);
}

// The flag changes first, because updateComponentLife is then left to act on the new state.
// Setting the same value again does nothing.
void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  owner_->updateComponentLife(*this);
}

bool Component::isActiveAndEnabled() const {
  return live_;
}

// Returns 0 when refused. The component's id goes along as the owner, which is how stopAllRoutines
// and Engine::tearDown find its sequences, and hasRoutines_ lets both skip that search for
// components that never started one.
RoutineId Component::startRoutine(Routine routine) {
  if (!owner_->activeInHierarchy() || destroyed_) {
    log("timed sequence not started: object " + owner_->name() + " is inactive");
    return 0;
  }
  hasRoutines_ = true;
  Engine& e = engine();
  return e.routines().start(std::move(routine), id(), e.time());
}

void Component::stopRoutine(RoutineId id) {
  engine().routines().stop(id);
}

void Component::stopAllRoutines() {
  if (hasRoutines_) engine().routines().stopOwnedBy(id());
}

namespace {
// Parameters are taken by value so that they live in the coroutine's frame; references could
// dangle by the time the wait ends.
Routine delayedCall(float seconds, bool realTime, std::function<void()> action) {
  if (realTime)
    co_await WaitReal{seconds};
  else
    co_await WaitGame{seconds};
  action();
}
}  // namespace

RoutineId Component::invoke(float seconds, std::function<void()> action, bool realTime) {
  return startRoutine(delayedCall(seconds, realTime, std::move(action)));
}

}  // namespace dl
