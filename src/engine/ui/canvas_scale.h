#pragma once
// How the 1920×1080 reference canvas maps onto a window.
//
// The factor matches width and height half and half, averaged in log space:
//   factor = exp(0.5·ln(w/1920) + 0.5·ln(h/1080)) = sqrt(w/1920 · h/1080).
// A 16:9 window scales exactly; on other shapes the canvas grows along one axis and shrinks
// along the other by the same ratio, so anchored layouts spread out instead of being cut off
// (plain "fit" would leave the whole surplus as empty bands and shrink everything more).
#include "engine/math/vec.h"

namespace dl {

inline constexpr Vec2 kReferenceCanvas{1920.0f, 1080.0f};

struct CanvasScale {
  float factor = 1.0f;                 // window pixels per reference unit
  Vec2 canvasSize = kReferenceCanvas;  // the window's size in reference units
  Vec2 screenSize = kReferenceCanvas;  // window pixels
};

CanvasScale canvasScaleFor(int widthPx, int heightPx);

}  // namespace dl
