#include "support/test_track.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/math/mathf.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"

namespace game {

dl::GameObject& addSlab(dl::Engine& engine, const TrackSlab& slab) {
  dl::GameObject& o = engine.createObject(slab.name);
  o.setTag(slab.tag);
  o.setLayer(slab.layer);
  o.transform().setPositionAndRotation(slab.center, dl::Euler(slab.pitch, slab.yaw, 0.0f));
  o.addComponent<dl::BoxCollider>().setSize(slab.size);
  return o;
}

dl::GameObject& addStraight(dl::Engine& engine, float length, float width, const std::string& tag,
                            float fromZ) {
  // Laid in tiles: ray casts against one box much over a kilometre long miss now and then.
  constexpr float kTile = 100.0f;
  const int tiles = std::max(1, static_cast<int>(std::ceil(length / kTile)));
  const float tile = length / static_cast<float>(tiles);
  dl::GameObject* first = nullptr;
  for (int i = 0; i < tiles; ++i) {
    TrackSlab s;
    s.name = "Straight";
    s.tag = tag;
    s.size = {width, 1.0f, tile};
    s.center = {0.0f, -0.5f, fromZ + tile * (static_cast<float>(i) + 0.5f)};
    dl::GameObject& o = addSlab(engine, s);
    if (!first) first = &o;
  }
  return *first;
}

dl::GameObject& addRamp(dl::Engine& engine, float footZ, float length, float height, float width,
                        const std::string& tag) {
  // A thin box tilted so its top face runs from (footZ, 0) to (footZ + run, height).
  const float thickness = 0.5f;
  const float angle = std::asin(height / length);  // radians
  const float run = std::sqrt(length * length - height * height);
  TrackSlab s;
  s.name = "Ramp";
  s.tag = tag;
  s.size = {width, thickness, length};
  s.pitch = -angle * dl::Mathf::Rad2Deg;
  // Top-face middle, then down half the thickness along the ramp's own normal.
  const dl::Vec3 top{0.0f, height * 0.5f, footZ + run * 0.5f};
  const dl::Vec3 normal{0.0f, std::cos(angle), -std::sin(angle)};
  s.center = top - normal * (thickness * 0.5f);
  return addSlab(engine, s);
}

}  // namespace game
