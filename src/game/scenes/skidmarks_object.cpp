#include "game/scenes/skidmarks_object.h"

#include "engine/core/engine_services.h"
#include "engine/render/mesh.h"
#include "game/bike/skidmarks.h"

namespace game {

Skidmarks& buildSkidmarks(dl::Engine& e) {
  dl::GameObject& o = createObject(e, "Skidmarks");
  auto& holder = o.addComponent<dl::MeshRenderer>();
  auto m = std::make_shared<dl::Material>();
  m->name = "Skidmarks";
  // Rubber black; each vertex's alpha is its mark's intensity, so old and light marks fade.
  m->color = {0.05f, 0.04f, 0.035f, 0.9f};
  m->vertexColors = true;
  m->transparent = true;
  holder.material = m;
  holder.castShadows = false;
  auto& marks = o.addComponent<Skidmarks>();
  // The wheels report their slip angle in radians; a hard handbrake slide on the bike peaks at
  // about 0.35. Marks start at about 14 degrees of slide and are near black at 20.
  marks.emitterStartSlip = 0.25f;
  marks.emitterIntensityPerSlip = 8.0f;
  return marks;
}

}  // namespace game
