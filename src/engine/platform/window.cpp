#include "engine/platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/device.h"
#include "engine/core/engine_services.h"
#include "engine/core/log.h"
#include "engine/platform/gamepads.h"
#include "engine/platform/key_map.h"
#include "engine/render/gl_context.h"

namespace dl {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::shared_ptr<Gamepads> gamepads;
  bool closed = false;
  bool pointerHeld = false;
  bool simulatedHeld = false;  // what simulated pointer events said last
  bool cursorHidden = false;

  Vec2 toDrawable(int x, int y) const {
    // Mouse events come in window units; the picture and the UI count drawable pixels.
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // In a 1280 wide window with 2560 drawable pixels, x = 100 becomes 100 * 2560 / 1280 = 200.
    // The max keeps a zero window size from dividing by zero.
    return {static_cast<float>(x) * dw / std::max(ww, 1),
            static_cast<float>(y) * dh / std::max(wh, 1)};
  }
  void handle(const SDL_Event& e, Engine& engine, Window& self);
};

namespace {

// SDL's drivers that show nothing: with no display it falls back to one of them, and the game
// would run unseen. They are used only when SDL_VIDEODRIVER names them.
void refuseInvisibleDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if (name != "offscreen" && name != "dummy") return;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked && std::string(asked).find(name) != std::string::npos) return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  throw WindowError(
      "no display to show a window on (DISPLAY and WAYLAND_DISPLAY lead nowhere; "
      "SDL offered only its invisible \"" +
      name + "\" video driver)");
}

}  // namespace

Window::Window(const WindowOptions& options) : impl_(std::make_unique<Impl>()) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw WindowError(std::string("no video: ") + SDL_GetError());
  refuseInvisibleDriver();
  // Video stays up for the rest of the process once a window has been made: shutting it down
  // closes the display and unloads the GL driver, which a next window would load again, and
  // some drivers lose memory each time they unload.
  [[maybe_unused]] static const bool keepVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;

  // Anti-aliasing first if asked; a desktop that cannot do it still gets a window.
  for (int samples : {options.multisamples, 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (impl_->window) impl_->context = SDL_GL_CreateContext(impl_->window);
    if (impl_->context) break;
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    impl_->window = nullptr;
    if (samples == 0) break;
  }
  if (!impl_->context) {
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError("no OpenGL 3.3 window: " + why);
  }
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  SDL_SetWindowMinimumSize(impl_->window, 480, 270);
  if (!options.icon.empty()) setIcon(options.icon);
  // Adaptive vsync where the driver has it, plain vsync otherwise.
  if (options.vsync) {
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  glViewport(0, 0, width(), height());
  impl_->gamepads = std::make_shared<Gamepads>();
  log("window " + std::to_string(width()) + "x" + std::to_string(height()) + " on " + glRenderer());
}

Window::~Window() {
  // Drops only the window's share: anyone else holding the pointer from gamepads() keeps the
  // controllers open.
  impl_->gamepads.reset();
  glContextLost();
  // The context goes before the window it was made for, and the video reference taken by the
  // constructor goes last.
  SDL_GL_DeleteContext(impl_->context);
  SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Impl::handle(const SDL_Event& e, Engine& engine, Window& self) {
  Input& input = inputOf(engine);
  switch (e.type) {
    case SDL_QUIT:
      closed = true;
      deviceOf(engine).quit();  // game code that asks quitRequested() sees it too
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      if (down && !e.key.repeat) {
        bool altEnter =
            e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0;
        if (e.key.keysym.scancode == SDL_SCANCODE_F11 || altEnter)
          self.setFullscreen(!self.fullscreen());
      }
      if (e.key.repeat) break;  // held keys stay held; repeats are not presses
      Key key = keyForScancode(e.key.keysym.scancode);
      if (key == Key::None) break;
      down ? input.pressKey(key) : input.releaseKey(key);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also reports each finger as a mouse; the fingers themselves come below.
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (e.button.button != SDL_BUTTON_LEFT) break;
      pointerHeld = e.type == SDL_MOUSEBUTTONDOWN;
      input.setPointer(toDrawable(e.button.x, e.button.y), pointerHeld);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input.setPointer(toDrawable(e.motion.x, e.motion.y), pointerHeld);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Fingers come in 0..1 of the window; several can be down at once.
      int dw = 1, dh = 1;
      SDL_GL_GetDrawableSize(window, &dw, &dh);
      Vec2 at{e.tfinger.x * static_cast<float>(dw), e.tfinger.y * static_cast<float>(dh)};
      input.setTouch(static_cast<int64_t>(e.tfinger.fingerId), at, e.type != SDL_FINGERUP);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED) {
        if (!deviceOf(engine).appFocused()) log("window: has the keyboard again");
        deviceOf(engine).setAppFocused(true);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                 e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        if (deviceOf(engine).appFocused())
          log(e.window.event == SDL_WINDOWEVENT_MINIMIZED ? "window: minimised"
                                                          : "window: lost the keyboard");
        deviceOf(engine).setAppFocused(false);
        // Key-up events are lost with the focus: let go of every key, not of the axes the
        // on-screen controls hold.
        for (int k = 1; k < static_cast<int>(Key::Count); ++k)
          input.releaseKey(static_cast<Key>(k));
        if (pointerHeld) input.setPointer(input.pointer().position, pointerHeld = false);
      } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        closed = true;
        deviceOf(engine).quit();
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      gamepads->handleEvent(&e);
      break;
    default:
      break;
  }
}

bool Window::pumpEvents(Engine& engine) {
  SDL_Event e;
  while (SDL_PollEvent(&e))
    impl_->handle(e, engine, *this);
  impl_->gamepads->update(inputOf(engine));
  // What the game asked of the window since the last pump.
  Device& device = deviceOf(engine);
  if (int wanted = device.takeFullscreenRequest(); wanted >= 0 && (wanted == 1) != fullscreen())
    setFullscreen(wanted == 1);
  device.reportFullscreen(fullscreen());
  if (device.cursorHidden() != impl_->cursorHidden) {
    impl_->cursorHidden = device.cursorHidden();
    SDL_ShowCursor(impl_->cursorHidden ? SDL_DISABLE : SDL_ENABLE);
  }
  if (Renderer* r = findSystemOf<Renderer>(engine)) r->setTarget(target());
  return !impl_->closed && !deviceOf(engine).quitRequested();
}

void Window::swap() {
  SDL_GL_SwapWindow(impl_->window);
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

RenderTarget Window::target() const {
  return {width(), height(), 0};
}

bool Window::fullscreen() const {
  // SDL's desktop full screen flag includes this bit, so the test holds for both kinds of full
  // screen.
  return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::setFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    logWarning(std::string("full screen switch failed: ") + SDL_GetError());
}

void Window::setIcon(const PixelImage& icon) {
  // SDL copies the pixels; the surface only borrows them for the call.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width,
                                         icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    logWarning(std::string("window icon: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(impl_->window, surface);
  SDL_FreeSurface(surface);
}

void Window::setTitle(const std::string& title) {
  SDL_SetWindowTitle(impl_->window, title.c_str());
}

std::shared_ptr<Gamepads> Window::gamepads() const {
  return impl_->gamepads;
}

std::string Window::glRenderer() const {
  const GLubyte* name = glGetString(GL_RENDERER);
  // glGetString gives null on failure, and building a string from null is undefined.
  return name ? reinterpret_cast<const char*>(name) : "";
}

void Window::simulateKey(int scancode, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(impl_->window);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  // handle() goes by the scancode. The modifiers stay zero, so a simulated Return never counts as
  // Alt+Enter.
  e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
  SDL_PushEvent(&e);
}

// Takes window units, not drawable pixels, since handle() scales them. Calls with held false,
// true, true, false from a fresh window queue a motion, a button down, a motion and a button up.
// Fractions of a unit are cut off.
void Window::simulatePointer(Vec2 windowPosition, bool held) {
  SDL_Event e{};
  bool change = held != impl_->simulatedHeld;
  impl_->simulatedHeld = held;
  if (change) {
    e.type = held ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(impl_->window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = held ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(windowPosition.x);
    e.button.y = static_cast<int>(windowPosition.y);
  } else {
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(impl_->window);
    e.motion.x = static_cast<int>(windowPosition.x);
    e.motion.y = static_cast<int>(windowPosition.y);
  }
  SDL_PushEvent(&e);
}

void Window::simulateFocus(bool focused) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(impl_->window);
  e.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
}

void Window::simulateClose() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

}  // namespace dl
