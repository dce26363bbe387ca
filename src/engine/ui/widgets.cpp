#include "engine/ui/widgets.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace dl {

// Callbacks are called through a copy: a handler may well replace or clear itself (a dialog
// that rewires its buttons), which would otherwise destroy the function while it runs.
template <class F, class... Args>
static void notify(const F& handler, Args... args) {
  if (!handler) return;
  F copy = handler;
  copy(args...);
}

void Canvas::onEnable() {
  system<UiSystem>().addCanvas(*this);
}

void Canvas::onDisable() {
  if (auto* ui = findSystem<UiSystem>()) ui->removeCanvas(*this);
}

void Image::setNativeSize() {
  if (!sprite) return;
  if (auto* rect = getComponent<RectTransform>())
    rect->sizeDelta = {static_cast<float>(sprite->width()), static_cast<float>(sprite->height())};
}

// Tells whoever keeps a record of the UI's actions (a ride being recorded), before the action.
static void observe(Component& control, UiAction action) {
  if (auto* ui = control.findSystem<UiSystem>())
    if (ui->actionObserver) ui->actionObserver(control.gameObject(), action);
}

void Button::click() {
  if (!interactable || !isActiveAndEnabled()) return;
  observe(*this, UiAction::Click);
  notify(onClick);
}

void HoldControl::press() {
  if (held_ || !interactable || !isActiveAndEnabled()) return;
  held_ = true;
  observe(*this, UiAction::Press);
  notify(onPress);
}

void HoldControl::release() {
  if (!held_) return;
  held_ = false;
  observe(*this, UiAction::Release);
  notify(onRelease);
}

void HoldControl::onDisable() {
  // Torn down with its object (a scene change, the end of the game), the world the handler
  // would act on is being destroyed too: forget the hold without telling anyone.
  if (gameObject().isDestroyed()) {
    held_ = false;
    return;
  }
  release();
}

float Slider::normalizedValue() const {
  float span = maxValue - minValue;
  return span == 0.0f ? 0.0f : (value_ - minValue) / span;
}

void Slider::setValueWithoutNotify(float v) {
  value_ = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  updateVisuals();
}

void Slider::setValue(float v) {
  float before = value_;
  setValueWithoutNotify(v);
  if (value_ != before) notify(onValueChanged, value_);
}

void Slider::updateVisuals() {
  float t = std::clamp(normalizedValue(), 0.0f, 1.0f);
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin.x = 0.0f;
    fill->anchorMax.x = t;
  }
  if (RectTransform* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

}  // namespace dl
