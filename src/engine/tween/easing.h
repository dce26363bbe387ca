#pragma once
// Easing curves: map a tween's linear progress 0..1 to the fraction of the way it has moved.
// Every curve gives exactly 0 at 0 and exactly 1 at 1; OutBack overshoots past 1 in between.
namespace dl {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  OutBack,
  OutBounce,
  InOutSine,
};

// The eased fraction at progress t; t is clamped to 0..1 first.
float applyEase(Ease ease, float t);

}  // namespace dl
