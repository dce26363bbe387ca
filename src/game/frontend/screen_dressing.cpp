/*
 * Each helper adds a tween component to a UI object, sets it up and returns it for further
 * changes. The settings take effect each time the object is enabled. The component's position
 * slide is on by default, so the helpers that only scale or fade turn it off.
 */
#include "game/frontend/screen_dressing.h"

#include "engine/core/engine_services.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "game/frontend/tween_manager_component.h"

namespace game {

TweenManager& popIn(dl::GameObject& box) {
  auto& t = box.addComponent<TweenManager>();
  t.isPosition = false;
  t.isScale = true;
  t.startScale = 0.8f;
  t.endScale = 1.0f;
  t.duration = 0.22f;
  return t;
}

TweenManager& fadeIn(dl::GameObject& shade, float alpha) {
  auto& t = shade.addComponent<TweenManager>();
  t.isPosition = false;
  t.isFade = true;
  t.isChild = false;  // the shade only; what lies on it has its own entrance
  t.startFadeVal = 0.0f;
  t.endFadeVal = alpha;
  t.duration = 0.25f;
  return t;
}

TweenManager& riseIn(dl::GameObject& panel, float below) {
  auto& t = panel.addComponent<TweenManager>();
  // The panel's present y is its resting place, so it must be laid out before this call: resting
  // at -40 with `below` 300, it starts at -340.
  float y = panel.getComponent<dl::RectTransform>()->anchoredPosition.y;
  t.startY = y - below;
  t.endY = y;
  t.duration = 0.45f;
  t.ease = dl::Ease::OutBack;
  return t;
}

TweenManager& glow(dl::GameObject& button, float peak) {
  dl::GameObject& light = createObject(button.engine(), "Glow", &button.transform());
  auto& rect = light.addComponent<dl::RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  auto& image = light.addComponent<dl::Image>();
  image.raycastTarget = false;
  auto& t = light.addComponent<TweenManager>();
  t.isPosition = false;
  t.isFade = true;
  // Only the pass over child graphics loops and uses the ease; it includes the light's own image,
  // so isChild must keep its default of true.
  t.isLoop = true;
  t.startFadeVal = 0.0f;
  t.endFadeVal = peak;
  t.duration = 0.8f;
  t.ease = dl::Ease::InOutSine;
  return t;
}

}  // namespace game
