#pragma once
// The game controllers plugged in (SDL's game controller layer): opened as they arrive, closed
// as they leave. The first one drives the game's input; any can rumble.
//
// A window's event pump reads SDL's events and hands the controllers' arrivals and departures
// to handleEvent(). Without a window (a headless run, a test) nobody pumps them: a Gamepads made
// with EventSource::Own pumps SDL itself in update(), which also brings the controllers' state
// up to date, and drops the controllers' own button and axis events (the state is read
// directly), so they never pile up in SDL's queue.
#include <memory>

#include "engine/platform/gamepad_mapping.h"

namespace dl {

class Gamepads {
 public:
  enum class EventSource { Window, Own };
  explicit Gamepads(EventSource source = EventSource::Window);
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;

  // Called by the window's event pump for controller arrival and removal (SDL event pointer).
  void handleEvent(const void* sdlEvent);
  // Reads the first controller and feeds the input (with EventSource::Own, pumps SDL first).
  void update(Input& input);
  int count() const;
  // A rumble on every controller that can (`strength` 0..1); false when none could.
  bool rumble(int milliseconds, float strength = 0.75f);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dl
