// The pointer's way into the UI: press, drag and release, once per frame after the input poll.
#include "engine/core/engine.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace dl {
namespace {

bool accepts(const Component* control) {
  if (auto* b = dynamic_cast<const Button*>(control)) return b->interactable;
  if (auto* h = dynamic_cast<const HoldControl*>(control)) return h->interactable;
  if (auto* s = dynamic_cast<const Slider*>(control)) return s->interactable;
  return false;
}

}  // namespace

Component* UiSystem::controlAt(Vec2 px) {
  int index = layout_.raycast(px);
  if (index < 0) return nullptr;
  Component* control = layout_.controlFor(index);
  return control && accepts(control) ? control : nullptr;
}

void UiSystem::frameStart() {
  const PointerState& p = engine_.input().pointer();
  dropPressIfGone();
  const Input& input = engine_.input();
  bool keys = input.keyDown(Key::Return) || input.buttonDown("Jump") ||
              input.axisRaw("Horizontal") != 0 || input.axisRaw("Vertical") != 0;
  if (!p.down && !p.up && !pressed_ && !keys) return;  // nothing to route: skip the layout
  layout();
  focus_.update(layout_, input, engine_.time().unscaledDeltaTime());
  if (!p.down && !p.up && !pressed_) return;
  // A tap between two frames arrives as down and up together: press, then release.
  if (p.down) pointerDown(p.position);
  if (p.up || !p.held)
    pointerUp(p.position);
  else if (!p.down)
    pointerDrag(p.position);
}

void UiSystem::dropPressIfGone() {
  Component* control = pressed_.get();
  if (!control) {
    pressed_.reset();
    return;
  }
  if (control->isActiveAndEnabled() && accepts(control)) return;
  pressed_.reset();
  pressedOver_ = false;
  if (auto* hold = dynamic_cast<HoldControl*>(control)) hold->release();
}

void UiSystem::pointerDown(Vec2 px) {
  if (auto* hold = dynamic_cast<HoldControl*>(pressed_.get())) hold->release();  // a lost "up"
  Component* control = controlAt(px);
  pressed_ = Ref<Component>(control);
  pressedOver_ = control != nullptr;
  if (auto* hold = dynamic_cast<HoldControl*>(control)) hold->press();
  if (auto* slider = dynamic_cast<Slider*>(control)) dragSlider(*slider, px);
}

void UiSystem::pointerDrag(Vec2 px) {
  Component* control = pressed_.get();
  if (!control) return;
  pressedOver_ = controlAt(px) == control;
  if (auto* slider = dynamic_cast<Slider*>(control)) dragSlider(*slider, px);
}

void UiSystem::pointerUp(Vec2 px) {
  Component* control = pressed_.get();
  if (!control) return;
  bool over = controlAt(px) == control;
  // Forget the press first: the handlers may press, destroy or rebuild anything.
  pressed_.reset();
  pressedOver_ = false;
  if (auto* button = dynamic_cast<Button*>(control)) {
    if (over) button->click();
  } else if (auto* hold = dynamic_cast<HoldControl*>(control)) {
    hold->release();
  } else if (auto* slider = dynamic_cast<Slider*>(control)) {
    dragSlider(*slider, px);
  }
}

void UiSystem::dragSlider(Slider& slider, Vec2 px) {
  if (std::optional<UiNode> node = UiLayout::locate(slider.gameObject(), scale_))
    slider.setNormalizedValue(node->fractionAcross(px));
}

const GameObject* UiSystem::pressedLook() const {
  Component* control = pressed_.get();
  if (!control) return nullptr;
  bool looksPressed = pressedOver_ || dynamic_cast<HoldControl*>(control) != nullptr;
  return looksPressed ? &control->gameObject() : nullptr;
}

void UiSystem::sceneUnloading() {
  // Hold controls of the old scene release themselves as they are disabled.
  focus_.clear();
  pressed_.reset();
  pressedOver_ = false;
}

}  // namespace dl
