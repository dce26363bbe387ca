#include "game/frontend/tween_manager_component.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/widgets.h"

namespace game {
namespace {

// The images and texts of `object` and of every descendant switched on below it, depth first.
// Judged by each object's own switch: while the element is being enabled its children do not
// count as active in the hierarchy yet.
void collectActive(dl::GameObject& object, std::vector<dl::Image*>& images,
                   std::vector<dl::Text*>& texts) {
  if (!object.activeSelf() || object.isDestroyed()) return;
  for (dl::Image* image : object.getComponents<dl::Image>())
    images.push_back(image);
  for (dl::Text* text : object.getComponents<dl::Text>())
    texts.push_back(text);
  for (dl::Transform* child : object.transform().children())
    collectActive(child->gameObject(), images, texts);
}

}  // namespace

void TweenManager::onEnable() {
  dl::RectTransform* r = getComponent<dl::RectTransform>();
  rect = r;
  // Stop without completing: what this element did last time (its children's endless fades
  // included) and whatever else still moves it.
  stopStarted();
  if (r) tweens().kill(r);
  if (r && isPosition) runPosition(*r);
  if (r && isScale) runScale(*r);
  if (isFade) runFades();
}

void TweenManager::onDisable() {
  stopStarted();
}

void TweenManager::stopStarted() {
  for (const dl::TweenHandle& h : started_)
    h.kill();
  started_.clear();
}

void TweenManager::runPosition(dl::RectTransform& r) {
  dl::Vec2 now = r.anchoredPosition;
  r.anchoredPosition = {isX ? startX : now.x, isY ? startY : now.y};
  dl::Vec2 end{isX ? endX : now.x, isY ? endY : now.y};
  keep(dl::tweenAnchoredPosition(tweens(), r, end, duration)
           .ease(ease)
           .loops(isLoopable ? -1 : 1, dl::LoopType::Restart)
           .delay(positionDelay)
           .realTime());
}

void TweenManager::runScale(dl::RectTransform& r) {
  r.transform().setLocalScale(dl::Vec3(startScale));
  dl::TweenHandle scale = dl::tweenUniformScale(tweens(), r, endScale, duration)
                              .delay(delayDuration)
                              .loops(isScaleLoop ? -1 : 1, dl::LoopType::Restart)
                              .realTime();
  // An endless scale tween never completes, so it never shakes.
  if (isShake) scale.onComplete([this] { runShake(); });
  keep(scale);
}

void TweenManager::runShake() {
  dl::RectTransform* r = rect.get();
  if (!r || !isShake) return;
  dl::ShakeSettings settings;
  settings.strength = {strength, strength};
  settings.vibrato = 10.0f;
  settings.randomness = 90.0f;
  settings.fadeOut = true;
  keep(dl::shakeAnchoredPosition(tweens(), *r, shakeDuration, settings).realTime());
}

void TweenManager::runFades() {
  dl::TweenManager& tweens = this->tweens();
  auto fade = [&](auto& graphic, bool childFade, bool loops) {
    tweens.kill(&graphic);  // one fade per graphic: a newer one replaces an older one
    graphic.color.a = startFadeVal;
    dl::TweenHandle h = dl::tweenAlpha(tweens, graphic, endFadeVal, duration).realTime();
    if (childFade) h.ease(ease);
    if (loops) h.loops(-1, fadeLoopType);
    keep(h);
  };
  if (dl::Image* own = getComponent<dl::Image>()) fade(*own, false, false);
  if (!isChild) return;
  // Active graphics only, this element's own image included.
  std::vector<dl::Image*> images;
  std::vector<dl::Text*> texts;
  collectActive(gameObject(), images, texts);
  for (dl::Image* image : images)
    fade(*image, true, isLoop);
  for (dl::Text* text : texts)
    fade(*text, true, false);
}

}  // namespace game
