#pragma once
// Small 2D geometry of the UI: screen rectangles and the affine maps from an element's local
// space to window pixels.
#include "engine/math/vec.h"

namespace dl {

// A rectangle in window pixels, origin top-left, y down (the pointer's space).
struct UiRect {
  Vec2 min{0, 0};
  Vec2 size{0, 0};
  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool contains(Vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

// p' = origin + ex * p.x + ey * p.y. Elements are rotated and scaled in 2D, so a full 4×4
// matrix per element would only cost time.
struct Affine2 {
  Vec2 ex{1, 0};
  Vec2 ey{0, 1};
  Vec2 origin{0, 0};

  Vec2 apply(Vec2 p) const { return origin + ex * p.x + ey * p.y; }
  Vec2 applyLinear(Vec2 v) const { return ex * v.x + ey * v.y; }
  // This map after `inner`: (this ∘ inner)(p) = this(inner(p)).
  Affine2 operator*(const Affine2& inner) const {
    return {applyLinear(inner.ex), applyLinear(inner.ey), apply(inner.origin)};
  }
  // Solves apply(q) = p; false when the map squashes the plane flat (a zero scale).
  bool invert(Vec2 p, Vec2& q) const {
    float det = ex.x * ey.y - ey.x * ex.y;
    if (det == 0.0f) return false;
    Vec2 d = p - origin;
    q = {(d.x * ey.y - ey.x * d.y) / det, (ex.x * d.y - d.x * ex.y) / det};
    return true;
  }
};

}  // namespace dl
