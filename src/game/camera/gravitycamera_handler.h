#pragma once
// Holds the camera rig of one gravity-zone trigger volume; the bike's trigger handler switches
// it on when the bike enters the volume. The rig's `GravityCameraEase` makes the change gentle:
// switched on, the zone camera starts exactly where the follow camera is and eases over a second
// or so to a view a little higher, farther back and to the level author's side with a wider
// lens, so the floating bike shows; while the bike is outside the zone it eases back to the
// follow camera's view. It never jumps.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/vec.h"

namespace game {

class GravitycameraHandler : public dl::Component {
 public:
  dl::Ref<dl::GameObject> gravitycamera;
};

struct GravityViewSettings {
  float rise = 1.6f;         // m above the follow camera at the full change
  float pullBack = 2.5f;     // m farther behind it, along its flat heading
  float swing = 2.5f;        // m toward the author's side of the zone
  float widen = 8.0f;        // degrees added to the follow camera's field of view
  float easeSeconds = 1.2f;  // s of real time for the whole change, in or out
};

class GravityCameraEase : public dl::Component {
 public:
  GravityViewSettings settings;
  dl::Ref<dl::GameObject> zone;    // the volume (with its box collider) that decides in or out
  dl::Vec3 side{0};                // horizontal unit toward the author's camera, or zero
  dl::Ref<dl::GameObject> follow;  // the follow camera; found by its component when unset
  dl::Ref<dl::GameObject> target;  // the bike; the follow camera's target when unset

  // 0 = the follow camera's view, 1 = the full zone view (eased, not linear in time).
  float weight() const;

 protected:
  void onEnable() override;
  void lateFrameStep() override;

 private:
  bool targetInZone() const;
  // Advances the change by `dt` s of real time and puts the camera where it belongs now.
  void place(float dt);
  float progress_ = 0;  // 0..1, linear in real time
};

}  // namespace game
