#pragma once
// The lights a frame uses: the sun (the strongest live directional light) and the point lights
// that matter most to what the camera sees.
#include <vector>

#include "engine/math/vec.h"
#include "engine/render/detail/frame_view.h"

namespace dl {

class Engine;

struct PointLightData {
  Vec3 position{0};
  float range = 10;
  Vec3 color{1};  // colour × intensity
};

struct SceneLights {
  bool hasSun = false;
  Vec3 towardSun{0, 1, 0};
  Vec3 sunColor{0};  // colour × intensity
  bool sunShadows = false;
  std::vector<PointLightData> points;
};

// Point lights outside the frustum are dropped; of the rest, those nearest to the camera (less
// their range) are kept, at most `maxPoints`.
SceneLights gatherLights(Engine& engine, const FrameView& view, const Frustum& frustum,
                         int maxPoints);

}  // namespace dl
