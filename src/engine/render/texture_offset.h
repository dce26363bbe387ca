#pragma once
// Scrolling a renderer's main texture. The offset goes into the renderer's own copy of its
// material (other renderers that shared the material keep theirs), wrapped into 0..1: a
// repeating texture looks the same shifted by whole widths, and a small offset keeps the full
// precision of a float however long the game runs.
#include "engine/math/vec.h"

namespace dl {

class MeshRenderer;

// `offset` in texture widths and heights, computed in double so a long run loses nothing.
Vec2 wrapTextureOffset(double x, double y);
void setMainTextureOffset(MeshRenderer& renderer, double x, double y);

}  // namespace dl
