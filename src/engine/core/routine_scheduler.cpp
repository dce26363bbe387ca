/*
 * Drives suspended coroutines from a list of entries, one pass per frame. An awaitable records in
 * the promise what it waits for, and resumeDue checks that against the clock or condition and
 * resumes the entry once it is met. Stopping a routine only marks its entry dead; compact later
 * destroys the frame, and it is held back while a routine is running.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace dl {
namespace {
const Time* g_clock = nullptr;
}

void setRoutineClock(const Time* time) {
  g_clock = time;
}

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown only to reach the message; either way the process then ends.
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    logError(std::string("timed sequence failed: ") + e.what());
  } catch (...) {
    logError("timed sequence failed with an unknown exception");
  }
  std::terminate();
}

void WaitGame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = WaitKind::GameTime;
  // A 1.5 s wait begun at game time 12.0 is over in the first pass that sees 13.5 or more.
  h.promise().until = (g_clock ? g_clock->time() : 0.0) + seconds;
}

void WaitReal::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = WaitKind::RealTime;
  h.promise().until = (g_clock ? g_clock->realtimeSinceStartup() : 0.0) + seconds;
}

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();
}

RoutineId RoutineScheduler::start(Routine routine, ObjectId owner, const Time& time) {
  Routine::Handle h = routine.release();
  if (!h) return 0;
  RoutineId id = nextId_++;
  entries_.push_back({h, owner, id, time.frameCount(), false});
  if (!resume(entries_.size() - 1, time)) {
    // Finished at once; it is freed by the next compaction (it may be this very pass).
    if (!running_) compact();
    return 0;
  }
  return id;
}

bool RoutineScheduler::resume(size_t index, const Time& time) {
  Routine::Handle h = entries_[index].handle;
  ++running_;
  // A routine may start another while it runs, so the clock is put back to what it was rather than
  // cleared.
  const Time* previous = g_clock;
  g_clock = &time;
  h.resume();
  g_clock = previous;
  --running_;
  Entry& e = entries_[index];  // the vector may have grown while it ran
  e.frame = time.frameCount();
  if (h.done()) {
    e.dead = true;
    return false;
  }
  return true;
}

void RoutineScheduler::resumeDue(const Time& time) {
  size_t count = entries_.size();  // routines started during this pass wait for the next frame
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    // A routine that last ran in frame 10 is passed over until frame 11, so even a wait of zero
    // seconds lasts a frame.
    if (e.dead || e.frame >= time.frameCount()) continue;
    // The cast is unchecked: the owner id given to start must be that of a Component.
    auto* owner = static_cast<Component*>(resolveObject(e.owner));
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      e.dead = true;
      continue;
    }
    const auto& p = e.handle.promise();
    bool due = true;
    switch (p.wait) {
      case WaitKind::GameTime:
        due = time.time() >= p.until;
        break;
      case WaitKind::RealTime:
        due = time.realtimeSinceStartup() >= p.until;
        break;
      case WaitKind::Until:
        due = !p.condition || p.condition();
        break;
      default:
        break;
    }
    if (due) resume(i, time);
  }
  if (!running_) compact();
}

void RoutineScheduler::compact() {
  // Stable, so the surviving routines keep resuming in the order they were started.
  auto dead = std::stable_partition(entries_.begin(), entries_.end(),
                                    [](const Entry& e) { return !e.dead; });
  for (auto it = dead; it != entries_.end(); ++it)
    it->handle.destroy();
  entries_.erase(dead, entries_.end());
}

void RoutineScheduler::stop(RoutineId id) {
  // Marked only: a routine may stop itself, and a frame must not be destroyed while it is
  // executing.
  for (Entry& e : entries_)
    if (e.id == id) e.dead = true;
}

void RoutineScheduler::stopOwnedBy(ObjectId owner) {
  for (Entry& e : entries_)
    if (e.owner == owner) e.dead = true;
}

void RoutineScheduler::stopAll() {
  for (Entry& e : entries_)
    e.dead = true;
  if (!running_) compact();
}

size_t RoutineScheduler::pending() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

}  // namespace dl
