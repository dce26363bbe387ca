#pragma once
// A soft dark blob on the ground under the bike. It grounds the bike in every picture, with or
// without the sun's shadow map (the software preset has none): on the ground it lies under the
// wheels' contact points, in the air it is found straight below and fades and spreads with height.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh.h"

namespace game {

class BikeControl;

class ContactShadow : public dl::Component {
 public:
  dl::Ref<BikeControl> bike;       // whose wheels and heading the blob follows
  dl::Ref<dl::MeshRenderer> blob;  // the blob's own renderer, on this object
  float length = 2.2f;             // m, along the bike on the ground
  float width = 1.1f;              // m, across it
  float darkness = 0.6f;           // alpha at the ground
  float fadeHeight = 6.0f;         // m above the ground where the blob has faded out
  unsigned groundMask = ~0u;       // layers the blob may lie on in the air (not the bike's own)

 protected:
  void lateFrameStep() override;

 private:
  void place(const dl::Vec3& point, const dl::Vec3& normal, float height);
  void hide();
};

// The blob as an object of its own (not under the bike, so it does not tilt with it), following
// `bike` and its two wheels. Its mesh is a disc dark in the middle and clear at the rim, with its
// own material (its darkness fades with height), drawn with the see-through pass and casting no
// shadow.
ContactShadow& addContactShadow(dl::GameObject& shadowObject, BikeControl& bike,
                                unsigned groundMask);

}  // namespace game
