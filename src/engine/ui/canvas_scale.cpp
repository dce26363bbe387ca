#include "engine/ui/canvas_scale.h"

#include <algorithm>
#include <cmath>

namespace dl {

CanvasScale canvasScaleFor(int widthPx, int heightPx) {
  // A minimised window reports 0×0; one pixel keeps every division finite.
  Vec2 screen{static_cast<float>(std::max(widthPx, 1)), static_cast<float>(std::max(heightPx, 1))};
  float logW = std::log(screen.x / kReferenceCanvas.x);
  float logH = std::log(screen.y / kReferenceCanvas.y);
  float factor = std::exp(0.5f * logW + 0.5f * logH);
  return {factor, screen / factor, screen};
}

}  // namespace dl
