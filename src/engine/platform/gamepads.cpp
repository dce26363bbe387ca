/*
 * Keeps a list of open SDL controllers and turns the first one's state into game input through a
 * GamepadMapping. Arrivals and departures change the list, either passed in through handleEvent()
 * or taken from SDL's queue by pump() inside update(). Each update() builds a fresh snapshot, and
 * an empty list yields a disconnected one, which makes the mapping let go of what was held.
 * Rumbles go to the whole list, not just the first pad.
 */
#include "engine/platform/gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"

namespace dl {

struct Gamepads::Impl {
  bool initialised = false;
  bool ownEvents = false;
  // Open handles in order of arrival, without null or repeated entries; each holds one SDL
  // reference that close() or the destructor gives back.
  std::vector<SDL_GameController*> controllers;
  GamepadMapping mapping;

  void open(int deviceIndex) {
    // Joysticks for which SDL has no controller mapping are passed over.
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    for (SDL_GameController* known : controllers)
      if (known == c) {
        SDL_GameControllerClose(c);  // a second open of the same pad: drop the extra reference
        return;
      }
    controllers.push_back(c);
    log(std::string("controller connected: ") + SDL_GameControllerName(c));
  }
  // Takes an instance id, where open() takes a device index. An id with no open controller looks
  // up as null, which matches nothing in the list.
  void close(SDL_JoystickID instance) {
    SDL_GameController* gone = SDL_GameControllerFromInstanceID(instance);
    std::erase_if(controllers, [&](SDL_GameController* c) {
      if (c != gone) return false;
      SDL_GameControllerClose(c);
      return true;
    });
  }
  // No window pumps SDL: read the controllers, take their arrivals and departures from the
  // queue, drop the rest of their events.
  void pump() {
    // Gathers device changes and refreshes the state that update() reads afterwards.
    SDL_PumpEvents();
    SDL_Event events[8];
    int n = 0;
    // Takes up to eight events at a time until none are left. The `which` field is a device index
    // for an arrival but an instance id for a removal, hence the different arguments of open() and
    // close().
    while ((n = SDL_PeepEvents(events, 8, SDL_GETEVENT, SDL_CONTROLLERDEVICEADDED,
                               SDL_CONTROLLERDEVICEREMOVED)) > 0)
      for (int i = 0; i < n; ++i)
        events[i].type == SDL_CONTROLLERDEVICEADDED ? open(events[i].cdevice.which)
                                                    : close(events[i].cdevice.which);
    // Must come after the loop: the flushed range also covers arrivals and removals, which would
    // otherwise be lost unread.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
  }
};

Gamepads::Gamepads(EventSource source) : impl_(std::make_unique<Impl>()) {
  impl_->ownEvents = source == EventSource::Own;
  impl_->initialised = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!impl_->initialised) {
    logWarning(std::string("no game controller support: ") + SDL_GetError());
    return;
  }
  // Controllers plugged in before the start arrive as device-added events too; opening them
  // here as well is harmless (open() drops duplicates).
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    impl_->open(i);
}

Gamepads::~Gamepads() {
  // Handles are closed while the subsystem that owns them is still running.
  for (SDL_GameController* c : impl_->controllers)
    SDL_GameControllerClose(c);
  // SDL counts subsystem starts, so only a successful one is paired with a quit.
  if (impl_->initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::handleEvent(const void* sdlEvent) {
  if (!impl_->initialised) return;
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  if (e.type == SDL_CONTROLLERDEVICEADDED)
    impl_->open(e.cdevice.which);
  else if (e.type == SDL_CONTROLLERDEVICEREMOVED)
    impl_->close(e.cdevice.which);
}

void Gamepads::update(Input& input) {
  if (impl_->initialised && impl_->ownEvents) impl_->pump();
  GamepadState s;
  if (!impl_->controllers.empty()) {
    // When the first pad leaves, the next in the list takes over at the following update.
    SDL_GameController* c = impl_->controllers.front();
    auto axis = [&](SDL_GameControllerAxis a) {
      // SDL's axes span -32768..32767, so a stick's far negative end comes out just below -1; the
      // mapping's dead zone step caps it.
      return static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.0f;
    };
    auto button = [&](SDL_GameControllerButton b) {
      return SDL_GameControllerGetButton(c, b) != 0;
    };
    s.connected = true;
    s.leftX = axis(SDL_CONTROLLER_AXIS_LEFTX);
    s.leftY = axis(SDL_CONTROLLER_AXIS_LEFTY);
    s.rightX = axis(SDL_CONTROLLER_AXIS_RIGHTX);
    s.rightY = axis(SDL_CONTROLLER_AXIS_RIGHTY);
    s.leftTrigger = axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    s.rightTrigger = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    s.buttons[GamepadState::A] = button(SDL_CONTROLLER_BUTTON_A);
    s.buttons[GamepadState::B] = button(SDL_CONTROLLER_BUTTON_B);
    s.buttons[GamepadState::X] = button(SDL_CONTROLLER_BUTTON_X);
    s.buttons[GamepadState::Y] = button(SDL_CONTROLLER_BUTTON_Y);
    s.buttons[GamepadState::Back] = button(SDL_CONTROLLER_BUTTON_BACK);
    s.buttons[GamepadState::Start] = button(SDL_CONTROLLER_BUTTON_START);
    s.buttons[GamepadState::LeftShoulder] = button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    s.buttons[GamepadState::RightShoulder] = button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    s.buttons[GamepadState::RightStick] = button(SDL_CONTROLLER_BUTTON_RIGHTSTICK);
    s.buttons[GamepadState::DpadUp] = button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    s.buttons[GamepadState::DpadDown] = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    s.buttons[GamepadState::DpadLeft] = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    s.buttons[GamepadState::DpadRight] = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  }
  // Runs without a controller too, since the mapping needs the disconnected snapshot to release
  // held keys and axes.
  impl_->mapping.apply(s, input);
}

int Gamepads::count() const {
  return static_cast<int>(impl_->controllers.size());
}

bool Gamepads::rumble(int milliseconds, float strength) {
  // The heavy motor carries most of a crash's thump, the light one its buzz.
  float s = std::clamp(strength, 0.0f, 1.0f);
  // The default strength of 0.75 gives 49151 for the low motor and 24575 for the high one.
  auto low = static_cast<Uint16>(0xFFFF * s), high = static_cast<Uint16>(0xFFFF * s * 0.5f);
  bool any = false;
  for (SDL_GameController* c : impl_->controllers)
    any |= SDL_GameControllerRumble(c, low, high, static_cast<Uint32>(milliseconds)) == 0;
  // The calls are combined with |=, which doesn't short-circuit, so one pad's success doesn't keep
  // the rest from being asked.
  return any;
}

}  // namespace dl
