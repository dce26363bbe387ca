/*
 * Each function hands the manager a setter and a getter for one property of a component, then
 * passes the handle through keyed(), which gives it both its key and its lifetime.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace dl {
namespace {

// Every setter and getter below runs only while the component lives: the tween's owner is the
// component itself, so the manager drops the tween before it could touch a destroyed one.
template <class C>
TweenHandle keyed(TweenHandle handle, C& component) {
  // Both calls are needed: target() sets the key that kill() looks up, while owner() guards the
  // raw pointers held by the lambdas.
  return handle.target(&component).owner(component);
}

}  // namespace

TweenHandle tweenAnchoredPosition(TweenManager& tweens, RectTransform& rect, Vec2 to,
                                  float duration) {
  RectTransform* r = &rect;
  return keyed(tweens.tweenVec2([r](Vec2 v) { r->anchoredPosition = v; },
                                [r] { return r->anchoredPosition; }, to, duration),
               rect);
}

TweenHandle shakeAnchoredPosition(TweenManager& tweens, RectTransform& rect, float duration,
                                  const ShakeSettings& settings) {
  RectTransform* r = &rect;
  // Writes the same whole vector as tweenAnchoredPosition(), so the two would overwrite each other
  // if run together on one rect.
  return keyed(tweens.shake([r](Vec2 v) { r->anchoredPosition = v; },
                            [r] { return r->anchoredPosition; }, duration, settings),
               rect);
}

TweenHandle tweenUniformScale(TweenManager& tweens, RectTransform& rect, float to, float duration) {
  RectTransform* r = &rect;
  // Vec3(to) fills all axes, but the start is read per axis: from (1, 2, 1) the scale is uniform
  // only at the end.
  return keyed(tweens.tweenVec3([r](Vec3 v) { r->transform().setLocalScale(v); },
                                [r] { return r->transform().localScale(); }, Vec3(to), duration),
               rect);
}

TweenHandle tweenAlpha(TweenManager& tweens, Image& image, float to, float duration) {
  Image* i = &image;
  return keyed(
      tweens.tweenAlpha([i](float a) { i->color.a = a; }, [i] { return i->color.a; }, to, duration),
      image);
}

TweenHandle tweenAlpha(TweenManager& tweens, Text& text, float to, float duration) {
  Text* t = &text;
  return keyed(
      tweens.tweenAlpha([t](float a) { t->color.a = a; }, [t] { return t->color.a; }, to, duration),
      text);
}

}  // namespace dl
