#include "game/level/rain_look.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace game {

dl::TexturePtr rainStreakTexture() {
  constexpr int kSize = 32;
  auto t = std::make_shared<dl::Texture>("RainStreak", kSize, kSize);
  t->repeat = false;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // About two texels wide across, full length along, tapering to nothing at both ends.
      const float across = std::fabs(static_cast<float>(x) + 0.5f - kSize * 0.5f);
      const float along = std::fabs(static_cast<float>(y) + 0.5f - kSize * 0.5f) / (kSize * 0.5f);
      const float a = std::clamp(1.5f - across, 0.0f, 1.0f) * std::clamp(1.0f - along, 0.0f, 1.0f);
      t->setPixel(x, y, {1, 1, 1, std::min(1.0f, a * 1.6f)});
    }
  t->markChanged();
  return t;
}

}  // namespace game
