// The pointer's way into the UI: press, drag and release, once per frame after the input poll.
#include "engine/core/engine_services.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace dl {
namespace {

// Asks the component itself, not the copy of the flag in UiNode, so a change made since the layout
// counts at once. Null or another type of component gives false.
bool accepts(const Component* control) {
  if (auto* b = dynamic_cast<const Button*>(control)) return b->interactable;
  if (auto* h = dynamic_cast<const HoldControl*>(control)) return h->interactable;
  if (auto* s = dynamic_cast<const Slider*>(control)) return s->interactable;
  return false;
}

}  // namespace

// A control that refuses input still absorbs the pointer: the result is null, and nothing below it
// is tried. Relies on layout_ being up to date.
Component* UiSystem::controlAt(Vec2 px) {
  int index = layout_.raycast(px);
  if (index < 0) return nullptr;
  Component* control = layout_.controlFor(index);
  return control && accepts(control) ? control : nullptr;
}

void UiSystem::frameStart() {
  dropPressesIfGone();
  Input& source = inputOf(engine_);
  // A ride played back keeps its recorded keys to itself; the UI follows the player's own.
  const Input& input = source.live();
  const std::vector<PointerState>& pointers = input.pointers();
  bool anything = !presses_.empty();
  for (const PointerState& p : pointers)
    anything = anything || p.down || p.up;
  // A steering key held in a ride asks the focus for nothing between its repeats; while keys
  // are in use it looks at the screen a few times a second, not every frame.
  const UiFocus::Keys keys = focus_.read(input, timeOf(engine_).unscaledDeltaTime());
  if (!anything && !keys.any()) return;  // nothing to route: skip the layout
  layout();
  if (focus_.act(layout_, keys) && !source.playingBack()) source.takeKeyDown(Key::Escape);
  for (const PointerState& p : pointers) {
    // A tap between two frames arrives as down and up together: press, then release.
    if (p.down) pointerDown(p.id, p.position);
    if (p.up || !p.held)
      pointerUp(p.id, p.position);
    else if (!p.down)
      pointerDrag(p.id, p.position);
  }
}

// The result points into presses_, so it is void after any insertion or erasure there.
UiSystem::Press* UiSystem::pressOf(int64_t pointer) {
  for (Press& p : presses_)
    if (p.pointer == pointer) return &p;
  return nullptr;
}

// Call it after the press has been erased; otherwise the loop finds that very press and the
// control stays held.
void UiSystem::releaseHold(Component* control) {
  auto* hold = dynamic_cast<HoldControl*>(control);
  if (!hold) return;
  for (const Press& p : presses_)
    if (p.control.get() == control) return;  // another finger is still on it
  hold->release();
}

void UiSystem::dropPressesIfGone() {
  for (size_t i = 0; i < presses_.size();) {
    Component* control = presses_[i].control.get();
    bool sliding = presses_[i].onPads && !control;  // between pads: kept for the next pad
    if (sliding || (control && control->isActiveAndEnabled() && accepts(control))) {
      ++i;
      continue;
    }
    presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(i));
    if (control) releaseHold(control);
  }
}

void UiSystem::pointerDown(int64_t pointer, Vec2 px) {
  if (Press* lost = pressOf(pointer)) {  // a lost "up" of this pointer
    Component* old = lost->control.get();
    presses_.erase(presses_.begin() + (lost - presses_.data()));
    releaseHold(old);
  }
  Component* control = controlAt(px);
  if (!control) return;
  auto* hold = dynamic_cast<HoldControl*>(control);
  presses_.push_back({pointer, Ref<Component>(control), true, hold != nullptr});
  if (hold) hold->press();
  if (auto* slider = dynamic_cast<Slider*>(control)) dragSlider(*slider, px);
}

void UiSystem::pointerDrag(int64_t pointer, Vec2 px) {
  Press* press = pressOf(pointer);
  if (press && press->onPads) {
    slideOverPads(*press, px);
    return;
  }
  Component* control = press ? press->control.get() : nullptr;
  if (!control) return;
  press->over = controlAt(px) == control;
  if (auto* slider = dynamic_cast<Slider*>(control)) dragSlider(*slider, px);
}

void UiSystem::slideOverPads(Press& press, Vec2 px) {
  Component* under = controlAt(px);
  auto* pad = dynamic_cast<HoldControl*>(under);
  Component* old = press.control.get();
  if (old && old->gameObject().isDestroyed()) old = nullptr;  // goes quietly with its object
  if (pad == old) return;
  // Off a pad lets go of it; onto a neighbour presses that one, as a thumb on a touch racer's
  // pedals expects.
  press.control = Ref<Component>(pad);
  press.over = pad != nullptr;
  if (old) releaseHold(old);
  if (pad) pad->press();
}

void UiSystem::pointerUp(int64_t pointer, Vec2 px) {
  Press* press = pressOf(pointer);
  if (!press) return;
  Component* control = press->control.get();
  // Forget the press first: the handlers may press, destroy or rebuild anything.
  presses_.erase(presses_.begin() + (press - presses_.data()));
  if (!control) return;
  // A button clicks only if let go over itself, so sliding off cancels it. A hold control is
  // released wherever the pointer ends.
  bool over = controlAt(px) == control;
  if (auto* button = dynamic_cast<Button*>(control)) {
    if (over) button->click();
  } else if (dynamic_cast<HoldControl*>(control)) {
    releaseHold(control);
  } else if (auto* slider = dynamic_cast<Slider*>(control)) {
    dragSlider(*slider, px);
  }
}

// Across an unrotated slider from x = 100 to 300, a pointer at 150 gives 0.25 and one at 400 is
// clamped to 1. A slider outside any canvas is left alone.
void UiSystem::dragSlider(Slider& slider, Vec2 px) {
  if (std::optional<UiNode> node = UiLayout::locate(slider.gameObject(), scale_))
    slider.setNormalizedValue(node->fractionAcross(px));
}

// A hold control keeps its pressed look with the pointer off it, since it stays held until
// release. Two fingers on one control list its object twice.
std::vector<const GameObject*> UiSystem::pressedLooks() const {
  std::vector<const GameObject*> looks;
  for (const Press& p : presses_) {
    Component* control = p.control.get();
    if (control && (p.over || dynamic_cast<HoldControl*>(control) != nullptr))
      looks.push_back(&control->gameObject());
  }
  return looks;
}

void UiSystem::sceneUnloading() {
  // Hold controls of the old scene release themselves as they are disabled.
  focus_.forget();
  presses_.clear();
}

}  // namespace dl
