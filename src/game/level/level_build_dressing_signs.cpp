// A sign over the lip of every stunt ramp: a glowing yellow board with two black chevrons
// pointing up, floating where the rider looks on the run-up, fading away as the bike reaches the
// lip (marker_fade.h) so the jump itself is seen clearly.
#include <cmath>
#include <string>

#include "engine/math/rotation.h"
#include "game/level/level_build_dressing.h"
#include "game/level/level_geometry.h"
#include "game/level/marker_fade.h"

namespace game::level_build::dressing {
namespace {

constexpr float kSignHeight = 4.5f;  // m above the lip, clear of a bike that leaves it

dl::MeshPtr signMesh() {
  MeshBuilder sign;
  const dl::Color yellow{1.0f, 0.8f, 0.1f, 1}, black{0.06f, 0.06f, 0.07f, 1};
  sign.addBox({2.6f, 1.5f, 0.1f}, {0, 0, 0}, {1, 0, 0, 0}, yellow);
  for (float y : {-0.3f, 0.25f})
    for (float side : {-1.0f, 1.0f})
      sign.addBox({0.75f, 0.2f, 0.14f}, {side * 0.26f, y, 0}, dl::Euler(0, 0, -side * 40.0f),
                  black);
  return sign.finish();
}

}  // namespace

void stuntSigns(Context& c) {
  dl::MeshPtr mesh;
  for (size_t i = 0; i < c.level.ramps.size(); ++i) {
    const Ramp& r = c.level.ramps[i];
    if (!r.stunt) continue;
    if (!mesh) mesh = signMesh();
    const dl::Quat turn = yawRotation(r.yaw);
    const dl::Vec3 lip = r.position + turn * dl::Vec3(0, r.height + kSignHeight, r.length);
    dl::GameObject& o = object(c, "StuntSign " + std::to_string(i), lip, turn);
    auto paint = std::make_shared<dl::Material>();
    paint->name = "StuntSign";
    paint->vertexColors = true;
    paint->emission = 0.5f;
    look(o, mesh, paint, false);
    o.addComponent<MarkerFade>();
  }
}

}  // namespace game::level_build::dressing
