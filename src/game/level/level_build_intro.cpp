// The intro of a level: a camera that flies along the file's keys, looking at each key's
// target, under an inactive "CutScene" object that the ride controller shows for its length.
#include <cmath>

#include "engine/anim/animation.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "game/gameplay/level_architechture.h"
#include "game/level/level_build_parts.h"

namespace game::level_build {
namespace {

constexpr float kIntroCameraDepth = 20.0f;  // above every camera of the ride

// `angle` moved by whole turns to lie within half a turn of `near`, so that the camera turns
// the short way between keys.
float unwrap(float angle, float near) {
  while (angle - near > 180.0f)
    angle -= 360.0f;
  while (angle - near < -180.0f)
    angle += 360.0f;
  return angle;
}

}  // namespace

void buildIntro(Context& c, LevelArchitechture& record) {
  const auto& cut = c.level.look.cutScene;
  if (!cut || cut->path.empty()) return;
  dl::GameObject& scene = object(c, "CutScene", {0, 0, 0});
  scene.setActive(false);
  const CutSceneKey& first = cut->path.front();
  dl::GameObject& camera = object(c, "IntroCamera", first.position, kNoTurn, &scene.transform());
  camera.addComponent<dl::Camera>().depth = kIntroCameraDepth;

  auto& flight = camera.addComponent<dl::Animation>();
  dl::Vec3 last{0};
  for (size_t i = 0; i < cut->path.size(); ++i) {
    const CutSceneKey& k = cut->path[i];
    dl::Vec3 look = k.lookAt - k.position;
    dl::Vec3 e = glm::length(look) > 1e-4f ? dl::EulerAngles(dl::LookRotation(look)) : last;
    e.z = 0;
    if (i > 0) e = {unwrap(e.x, last.x), unwrap(e.y, last.y), 0};
    last = e;
    flight.keys.push_back({k.time, k.position - first.position, e, {1, 1, 1}});
  }

  record.containsCutScene = true;
  record.delay = cut->length;
  record.cutscene = dl::Ref<dl::GameObject>(scene);
}

}  // namespace game::level_build
