#pragma once
// Runs the timed sequences of one engine. Internal to the engine; components use
// Component::startRoutine and friends.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace dl {

class Time;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs `routine` up to its first wait at once; it then belongs to `owner`.
  RoutineId start(Routine routine, ObjectId owner, const Time& time);
  // One pass per frame: resumes every routine whose wait is over.
  void resumeDue(const Time& time);
  // Stopped routines are skipped from now on and freed at the end of the next pass.
  void stop(RoutineId id);
  void stopOwnedBy(ObjectId owner);
  void stopAll();
  size_t pending() const;

 private:
  struct Entry {
    Routine::Handle handle;
    ObjectId owner;
    RoutineId id = 0;
    int64_t frame = 0;  // frame in which it last suspended; it resumes on a later frame only
    bool dead = false;
  };
  bool resume(size_t index, const Time& time);  // false when it finished
  void compact();

  std::vector<Entry> entries_;
  RoutineId nextId_ = 1;
  int running_ = 0;
};

// The clock that WaitGame/WaitReal read when they suspend (set by the engine).
void setRoutineClock(const Time* time);

}  // namespace dl
