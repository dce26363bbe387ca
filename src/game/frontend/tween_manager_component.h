#pragma once
// The game's TweenManager component (not the engine's dl::TweenManager, which runs every tween
// of the game): each time its UI element is enabled it slides, scales, shakes and fades that
// element according to its settings. Every tween runs in real time, so it also plays while a
// ride is paused.
//
// Each enable starts from the start values again: it first stops what it started before (its
// children's fades included) and anything else still moving the element; disabling it stops
// everything it started.
#include <vector>

#include "engine/core/component.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/rect_transform.h"

namespace game {

class TweenManager : public dl::Component {
 public:
  // Scale: uniform, from startScale to endScale.
  bool isScale = false;
  bool isScaleLoop = false;  // repeats endlessly (by restart); then the shake never runs
  float startScale = 2.0f;
  float endScale = 1.0f;
  float delayDuration = 0.0f;  // s before the scale tween

  // Position: the anchored position, on the axes chosen (the others stay where they are).
  bool isPosition = true;
  bool isLoopable = false;     // repeats endlessly (by restart)
  float positionDelay = 0.0f;  // s
  bool isX = false;
  float startX = 0.0f, endX = 0.0f;  // anchored x, canvas units
  bool isY = true;
  float startY = 0.0f, endY = 0.0f;  // anchored y, canvas units

  // Shake of the anchored position once the scale tween has completed.
  bool isShake = false;
  float strength = 0.0f;       // canvas units
  float shakeDuration = 0.0f;  // s

  // Fades of the element's alpha and, with isChild, of every active image and text below it.
  bool isFade = false;
  bool isChild = true;
  bool isLoop = false;  // the images' fades repeat endlessly
  dl::LoopType fadeLoopType = dl::LoopType::Yoyo;
  float startFadeVal = 1.0f;
  float endFadeVal = 0.0f;

  float duration = 1.0f;             // s, of the position, scale and fade tweens
  dl::Ease ease = dl::Ease::Linear;  // of the position tween and the children's fades

  dl::Ref<dl::RectTransform> rect;  // the element's own rectangle, taken when enabled

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void stopStarted();
  void runPosition(dl::RectTransform& r);
  void runScale(dl::RectTransform& r);
  void runShake();
  void runFades();
  void keep(const dl::TweenHandle& handle) { started_.push_back(handle); }

  std::vector<dl::TweenHandle> started_;
};

}  // namespace game
