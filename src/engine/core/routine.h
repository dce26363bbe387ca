#pragma once
// Timed sequences as C++20 coroutines.
//
//   Routine Blink(Ref<GameObject> lamp) {        // parameters by value: they live in the frame
//     co_await WaitGame{1.0f};                   // 1 s of game time (stretched by the time scale)
//     if (lamp) lamp->setActive(false);          // re-check references after every wait
//     co_await WaitReal{0.5f};                   // 0.5 s of real time
//     co_await NextFrame{};
//   }
//   startRoutine(Blink(lamp));                    // from a component: it owns the sequence
//
// A routine runs its first steps at once when started and resumes once per frame, after the frame
// step, on the first frame after its wait is over. It is ended (its frame destroyed) when its
// owning component's object is deactivated or destroyed, or when stopped. Never capture
// references to locals of the caller, and never make a capturing lambda itself a coroutine.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace dl {

enum class WaitKind { None, Frame, GameTime, RealTime, Until };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0.0;  // game or real time at which the wait is over
    std::function<bool()> condition;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Identifies a started routine so it can be stopped; 0 is none.
using RoutineId = uint64_t;

// Awaitables. The clock they read is the engine's, given when the routine is scheduled.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::Frame; }
  void await_resume() const noexcept {}
};

struct WaitGame {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitReal {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = WaitKind::Until;
    h.promise().condition = std::move(condition);
  }
  void await_resume() const noexcept {}
};

}  // namespace dl
