#pragma once
// The game's desktop window (SDL2) with an OpenGL 3.3 core context, and the event pump that
// feeds the engine's input.
//
//   dl::Window window;                                  // 1280×720, resizable, vsync
//   engine.setDevice(std::make_unique<dl::DesktopDevice>(window.gamepads()));
//   systemOf<dl::Renderer>(engine);                      // the window's context is current
//   while (window.pumpEvents(engine)) {
//     engine.step(realSecondsSinceLastFrame);
//     window.swap();
//   }
//
// Input: keys by their physical place (key_map.h); the left mouse button and touches are the
// pointer, in drawable pixels from the top-left; controllers as gamepad_mapping.h says.
// F11 and Alt+Enter toggle full screen, as does Device::requestFullscreen(). The device learns
// whether the window has the keyboard (Device::appFocused: false while another window has it or
// the window is minimised) and hides the cursor while Device::cursorHidden() asks. Closing the
// window or the device's quit() ends the loop.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/math/vec.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"

namespace dl {

class Engine;
class Gamepads;

struct WindowOptions {
  std::string title = "Dirtline";
  int width = 1280, height = 720;  // landscape
  bool fullscreen = false;
  bool vsync = true;
  int multisamples = 0;  // 0, 2, 4: anti-aliasing samples asked of the context
  bool hidden = false;   // for tests: never shown on the desktop
  PixelImage icon{};     // the window's icon (RGBA); none when empty
};

class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Window {
 public:
  explicit Window(const WindowOptions& options = {});  // throws WindowError
  ~Window();
  Window(const Window&) = delete;

  // Handles everything that happened since the last call: input goes to inputOf(engine), a size
  // change goes to the engine's Renderer (if any). False once the player closed the window or
  // the game asked to quit.
  bool pumpEvents(Engine& engine);
  void swap();

  // Drawable size in pixels (may exceed the window size on high-density screens).
  int width() const;
  int height() const;
  RenderTarget target() const;
  bool fullscreen() const;
  void setFullscreen(bool fullscreen);
  void setTitle(const std::string& title);
  void setIcon(const PixelImage& icon);
  std::shared_ptr<Gamepads> gamepads() const;
  std::string glRenderer() const;  // GL_RENDERER of the context

  // Put events into the real queue, as if they came from the desktop (tests drive the pump).
  void simulateKey(int scancode, bool down);
  void simulatePointer(Vec2 windowPosition, bool held);
  void simulateClose();
  // As if another window took the keyboard (false) or gave it back (true).
  void simulateFocus(bool focused);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dl
