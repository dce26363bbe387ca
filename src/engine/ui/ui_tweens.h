#pragma once
// Tweens of a UI element's anchored position, uniform scale and colour alpha, each starting from
// the element's value when the tween starts (after its delay). Each tween is keyed by the
// component it writes (TweenManager::kill(&rect) stops the position, shake and scale tweens of
// that element; kill(&image) or kill(&text) its fades) and is dropped unwritten once that
// component is gone. The options of the returned handle (delay, ease, loops, real time) apply as
// usual.
#include "engine/math/vec.h"
#include "engine/tween/shake.h"
#include "engine/tween/tween_handle.h"

namespace dl {

class Image;
class RectTransform;
class Text;
class TweenManager;

TweenHandle tweenAnchoredPosition(TweenManager& tweens, RectTransform& rect, Vec2 to,
                                  float duration);
// Shakes the anchored position about where it is when the shake starts, and ends there.
TweenHandle shakeAnchoredPosition(TweenManager& tweens, RectTransform& rect, float duration,
                                  const ShakeSettings& settings);
// The element's transform scale, all three axes to `to`.
TweenHandle tweenUniformScale(TweenManager& tweens, RectTransform& rect, float to, float duration);
// The colour's alpha (kept within 0..1); the colour itself stays.
TweenHandle tweenAlpha(TweenManager& tweens, Image& image, float to, float duration);
TweenHandle tweenAlpha(TweenManager& tweens, Text& text, float to, float duration);

}  // namespace dl
