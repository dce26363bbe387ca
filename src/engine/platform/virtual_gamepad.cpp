/*
 * Attaches a software joystick to SDL and keeps it open, so that code can set its buttons and axes
 * and other SDL users see an ordinary controller. Setters translate the game's button and axis
 * names to SDL's numbers and write to the joystick; SDL passes rumble requests back through a
 * callback that appends them to a list. If the start or the attachment fails, the joystick stays
 * null and the setters do nothing. The destructor closes and detaches the device before giving up
 * its hold on the subsystem.
 */
#include "engine/platform/virtual_gamepad.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"

namespace dl {

struct VirtualGamepad::Impl {
  bool initialised = false;
  int deviceIndex = -1;
  // Null means not attached; the setters and the destructor test this rather than the device
  // index.
  SDL_Joystick* joystick = nullptr;
  std::vector<Rumble> rumbles;

  // SDL calls this with the desc.userdata pointer, which is the Impl itself. Because the Impl
  // lives on the heap behind impl_, its address holds for the pad's lifetime. Returning 0 reports
  // success, so Gamepads::rumble() counts this pad as one that rumbled.
  static int rumble(void* self, Uint16 low, Uint16 high) {
    static_cast<Impl*>(self)->rumbles.push_back({low, high});
    return 0;
  }
};

namespace {

SDL_GameControllerButton sdlButton(GamepadState::Button b) {
  switch (b) {
    case GamepadState::A:
      return SDL_CONTROLLER_BUTTON_A;
    case GamepadState::B:
      return SDL_CONTROLLER_BUTTON_B;
    case GamepadState::X:
      return SDL_CONTROLLER_BUTTON_X;
    case GamepadState::Y:
      return SDL_CONTROLLER_BUTTON_Y;
    case GamepadState::Back:
      return SDL_CONTROLLER_BUTTON_BACK;
    case GamepadState::Start:
      return SDL_CONTROLLER_BUTTON_START;
    case GamepadState::LeftShoulder:
      return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case GamepadState::RightShoulder:
      return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    case GamepadState::RightStick:
      return SDL_CONTROLLER_BUTTON_RIGHTSTICK;
    case GamepadState::DpadUp:
      return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case GamepadState::DpadDown:
      return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case GamepadState::DpadLeft:
      return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case GamepadState::DpadRight:
      return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    default:
      // Reached by ButtonCount, which names no button; setButton() ignores the result.
      return SDL_CONTROLLER_BUTTON_INVALID;
  }
}

// SDL reads a trigger from the axis's whole range (its lowest value is let go, its highest
// pulled all the way); a stick from the middle out.
Sint16 rawAxis(VirtualGamepad::Axis axis, float value) {
  using A = VirtualGamepad::Axis;
  // A trigger at 0 becomes -32768 and at 1 becomes 32767, while a stick at 0 stays 0 and at -1
  // becomes -32767. Values out of range are clamped first, as the cast to 16 bits could not hold
  // them.
  if (axis == A::LeftTrigger || axis == A::RightTrigger)
    return static_cast<Sint16>(-32768.0f + std::clamp(value, 0.0f, 1.0f) * 65535.0f);
  return static_cast<Sint16>(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
}

}  // namespace

VirtualGamepad::VirtualGamepad() : impl_(std::make_unique<Impl>()) {
  impl_->initialised = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!impl_->initialised) {
    logWarning(std::string("virtual controller: ") + SDL_GetError());
    return;
  }
  // A controller-type virtual joystick: SDL gives it the standard mapping, buttons and axes
  // numbered as SDL's controller buttons and axes are.
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // Setters pass SDL's controller numbers straight through as joystick indices, so the device
  // declares the full count of both axes and buttons.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.vendor_id = 0x045e;  // the common wired pad's USB ids
  desc.product_id = 0x028e;
  desc.name = "Virtual pad";
  desc.userdata = impl_.get();
  desc.Rumble = &Impl::rumble;
  impl_->deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
  // Attaching returns a negative index on failure; then nothing is opened and the check below
  // reports it.
  if (impl_->deviceIndex >= 0) impl_->joystick = SDL_JoystickOpen(impl_->deviceIndex);
  if (!impl_->joystick) {
    logWarning(std::string("virtual controller: ") + SDL_GetError());
    return;
  }
  // A virtual joystick's axes start in the middle, which for a trigger is half pulled.
  setAxis(Axis::LeftTrigger, 0.0f);
  setAxis(Axis::RightTrigger, 0.0f);
}

VirtualGamepad::~VirtualGamepad() {
  if (impl_->joystick) {
    // The id has to be read before the close, as the handle can't be used afterwards. Detaching
    // needs a device index, and indices shift when other joysticks come or go, so the current one
    // is found by id instead of reusing deviceIndex.
    SDL_JoystickID id = SDL_JoystickInstanceID(impl_->joystick);
    SDL_JoystickClose(impl_->joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  // Also runs when the subsystem started but the attachment failed, keeping SDL's count balanced.
  if (impl_->initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool VirtualGamepad::attached() const {
  return impl_->joystick != nullptr;
}

void VirtualGamepad::setButton(GamepadState::Button button, bool held) {
  SDL_GameControllerButton b = sdlButton(button);
  if (impl_->joystick && b != SDL_CONTROLLER_BUTTON_INVALID)
    SDL_JoystickSetVirtualButton(impl_->joystick, b, held ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualGamepad::setAxis(Axis axis, float value) {
  if (!impl_->joystick) return;
  SDL_GameControllerAxis a = SDL_CONTROLLER_AXIS_LEFTX;
  switch (axis) {
    case Axis::LeftX:
      a = SDL_CONTROLLER_AXIS_LEFTX;
      break;
    case Axis::LeftY:
      a = SDL_CONTROLLER_AXIS_LEFTY;
      break;
    case Axis::LeftTrigger:
      a = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
      break;
    case Axis::RightTrigger:
      a = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
      break;
    case Axis::RightX:
      a = SDL_CONTROLLER_AXIS_RIGHTX;
      break;
    case Axis::RightY:
      a = SDL_CONTROLLER_AXIS_RIGHTY;
      break;
  }
  // rawAxis() gets the pad's own axis, not SDL's number, because it must tell triggers from
  // sticks.
  SDL_JoystickSetVirtualAxis(impl_->joystick, a, rawAxis(axis, value));
}

// The reference is to the live list, which grows with later rumbles and ends with the pad; copy it
// to compare before and after.
const std::vector<VirtualGamepad::Rumble>& VirtualGamepad::rumbles() const {
  return impl_->rumbles;
}

}  // namespace dl
