#pragma once
// The four rider looks, chosen by GameConstant::GorilaNo: the helmet, visor, gloves, boots and
// skin. The suit is the ride's shared rider material (dressed by the gameplay set-up).
#include "engine/math/vec.h"

namespace game {

struct RiderLook {
  dl::Color helmet;
  dl::Color visor;
  dl::Color gloves;
  dl::Color boots;
  dl::Color skin;
  dl::Color suit;  // the suit's colour when the ride gives no material
};

inline constexpr int kRiderLookCount = 4;

// Look `index`, wrapped into 0..3 (a stored index from an older build still dresses the rider).
const RiderLook& riderLook(int index);

}  // namespace game
