#include <cmath>

#include "engine/physics/wheel_collider.h"

namespace dl {

// Two smooth pieces, flat at both joints so the tyre force has no kinks:
//   0 <= s <= xe : f = ye * (2t - t^2),         t = s / xe  (rises from 0, slope 0 at the peak)
//   xe < s < xa  : f = ye + (ya - ye) * (3u^2 - 2u^3), u = (s - xe) / (xa - xe)  (smoothstep)
//   s >= xa      : f = ya
// The first piece starts with slope 2*ye/xe, so a little slip already gives grip.
float WheelFrictionCurve::evaluate(float slip) const {
  const float s = std::abs(slip);
  float f;
  if (s <= extremumSlip && extremumSlip > 0) {
    float t = s / extremumSlip;
    f = extremumValue * (2 * t - t * t);
  } else if (s < asymptoteSlip && asymptoteSlip > extremumSlip) {
    float u = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    f = extremumValue + (asymptoteValue - extremumValue) * (3 * u * u - 2 * u * u * u);
  } else if (s <= extremumSlip) {
    f = extremumValue;  // extremumSlip <= 0: the peak from the start
  } else {
    f = asymptoteValue;
  }
  return f * stiffness;
}

}  // namespace dl
