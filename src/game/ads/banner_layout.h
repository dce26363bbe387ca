#pragma once
// Where banners sit on the 1920 x 1080 reference canvas. Screens keep their clock, dashboard and
// controls out of these areas, so a banner never covers them.
#include "engine/math/vec.h"

namespace game {

inline constexpr float kSmartBannerHeight = 64.0f;  // full width, at the top or bottom edge
inline constexpr dl::Vec2 kMediumRectangleSize{300.0f, 250.0f};

}  // namespace game
