#pragma once
// Banner sizes and screen positions the game asks for.

namespace game {

enum class AdSize {
  SmartBanner,      // full-width banner
  MediumRectangle,  // 300 x 250
};

enum class AdPosition { Top, TopRight, BottomRight };

}  // namespace game
