/*
 * Sorts the scene's live lights into one sun and a short list of point lights, copying the values
 * out so that the result holds no pointer to a Light.
 */
#include "engine/render/detail/scene_lights.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/light.h"

namespace dl {

SceneLights gatherLights(Engine& engine, const FrameView& view, const Frustum& frustum,
                         int maxPoints) {
  SceneLights out;
  const Light* sun = nullptr;
  struct Candidate {
    float score;
    PointLightData data;
  };
  std::vector<Candidate> candidates;
  for (Light* light : engine.findObjectsOfType<Light>()) {
    if (light->intensity <= 0.0f) continue;
    if (light->type == LightType::Directional) {
      if (!sun || light->intensity > sun->intensity) sun = light;
      continue;
    }
    if (light->range <= 0.0f) continue;
    Vec3 p = light->transform().position();
    if (!frustum.sphereVisible(p, light->range)) continue;
    Vec3 c = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
    // The score is the distance to the edge of the light's reach, negative inside it: 30 away with
    // range 25 scores 5 and beats 10 away with range 2, which scores 8.
    candidates.push_back({glm::length(p - view.position) - light->range, {p, light->range, c}});
  }
  if (sun) {
    out.hasSun = true;
    out.towardSun = -glm::normalize(sun->transform().forward());
    out.sunColor = Vec3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity;
    out.sunShadows = sun->shadows;
  }
  // A negative maxPoints must become 0 before the cast, or it would turn into a huge count.
  size_t keep = std::min(candidates.size(), static_cast<size_t>(std::max(maxPoints, 0)));
  std::partial_sort(candidates.begin(), candidates.begin() + keep, candidates.end(),
                    [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
  for (size_t i = 0; i < keep; ++i)
    out.points.push_back(candidates[i].data);
  return out;
}

}  // namespace dl
