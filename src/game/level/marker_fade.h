#pragma once
// Fades a track marker (a boost canister, a time clock, a stunt sign) out as the view comes
// near, so it reads from afar and never covers the road at the moment the bike rides through:
// fully shown at `farDistance` m from the drawing camera and beyond, gone at `nearDistance` m
// and closer, in between its renderers' alpha falls off smoothly. The marker's renderers (its
// own and its children's) each get a private copy of their material.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/mesh.h"

namespace game {

struct MarkerFadeSettings {
  float nearDistance = 9.0f;  // m from the camera: gone (the bike is a couple of metres off)
  float farDistance = 24.0f;  // m from the camera: fully shown
};

class MarkerFade : public dl::Component {
 public:
  MarkerFadeSettings settings;

  // 1 = fully shown, 0 = hidden, for a camera `distance` m away.
  float alphaAt(float distance) const;

 protected:
  void lateFrameStep() override;

 private:
  struct Faded {
    dl::Ref<dl::MeshRenderer> renderer;
    float alpha = 1;  // the material's own
    bool transparent = false;
  };
  std::vector<Faded> faded_;
  bool collected_ = false;
};

}  // namespace game
