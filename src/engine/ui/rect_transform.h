#pragma once
// Layout of a UI element within its parent's rectangle, in reference-canvas units (the canvas
// is 1920×1080 and scales to the window). Anchors are fractions of the parent's size.
#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace dl {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};  // offset of the pivot from the anchor point, y up
  Vec2 sizeDelta{100, 100};     // size beyond the anchors' span
  Vec2 scale{1, 1};
};

}  // namespace dl
