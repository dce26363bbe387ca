#include "game/level/marker_fade.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace game {
float MarkerFade::alphaAt(float distance) const {
  const float span = std::max(settings.farDistance - settings.nearDistance, 1e-3f);
  const float t = std::clamp((distance - settings.nearDistance) / span, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);  // smoothstep: no sudden start or end of the fade
}

void MarkerFade::lateFrameStep() {
  if (!collected_) {
    // Renderers are gathered on the first frame, when the marker's looks are all built.
    collected_ = true;
    for (dl::MeshRenderer* r : gameObject().getComponentsInChildren<dl::MeshRenderer>(true)) {
      dl::Material& m = r->ownMaterial();
      faded_.push_back({dl::Ref<dl::MeshRenderer>(r), m.color.a, m.transparent});
    }
  }
  const dl::Camera* camera = dl::Camera::main(engine());
  if (!camera) return;
  const float alpha = alphaAt(glm::length(camera->transform().position() - transform().position()));
  for (const Faded& f : faded_) {
    dl::MeshRenderer* r = f.renderer.get();
    if (!r) continue;
    r->setEnabled(alpha > 0.01f);
    dl::Material& m = r->ownMaterial();
    m.color.a = f.alpha * alpha;
    m.transparent = f.transparent || alpha < 0.999f;
  }
}

}  // namespace game
