#pragma once
// The game controllers plugged in (SDL's game controller layer): opened as they arrive, closed
// as they leave. The first one drives the game's input; any can rumble.
#include <memory>

#include "engine/platform/gamepad_mapping.h"

namespace dl {

class Gamepads {
 public:
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;

  // Called by the window's event pump for controller arrival and removal (SDL event pointer).
  void handleEvent(const void* sdlEvent);
  // Reads the first controller and feeds the input.
  void update(Input& input);
  int count() const;
  // A rumble on every controller that can (`strength` 0..1); false when none could.
  bool rumble(int milliseconds, float strength = 0.75f);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dl
