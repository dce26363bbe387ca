#include "game/level/rain_look.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace game {

dl::TexturePtr rainStreakTexture() {
  constexpr int kWide = 8, kLong = 32;
  auto t = std::make_shared<dl::Texture>("RainStreak", kWide, kLong);
  t->repeat = false;
  for (int y = 0; y < kLong; ++y)
    for (int x = 0; x < kWide; ++x) {
      // Full in the middle of the width, half at its sides; rising from the tail and ending a
      // little short of the head.
      const float across = std::fabs((static_cast<float>(x) + 0.5f) / (kWide * 0.5f) - 1.0f);
      const float along = (static_cast<float>(y) + 0.5f) / kLong;
      const float body = std::sin(3.14159265f * std::pow(along, 0.8f));
      const float a = (1.0f - 0.5f * across * across) * std::max(body, 0.0f);
      t->setPixel(x, y, {1, 1, 1, std::clamp(a, 0.0f, 1.0f)});
    }
  t->markChanged();
  return t;
}

}  // namespace game
