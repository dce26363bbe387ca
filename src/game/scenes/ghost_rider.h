#pragma once
// The ghost of a level's best run: a see-through bike and rider that ride that run's track by
// the riding time, beside the player, with the time gap shown at each checkpoint ("+0.84" red
// behind it, "-1.20" green ahead). Drawn only: no collider, no sound, nothing the ride reads.
// Its tint is a lit violet that no level's ground or sky has; it fades where it would stand
// between the camera and the player's bike, so it never hides the bike.
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/ui/widgets.h"
#include "game/gameplay/ghost_track.h"
#include "game/garage/garage.h"

namespace game {

class GhostRider : public dl::Component {
 public:
  GhostTrack track;
  dl::Ref<dl::GameObject> model;
  dl::Ref<dl::Text> gapText;
  dl::MaterialPtr tint;     // every part of the model's
  float gapSeconds = 3.0f;  // real time a gap stays up

  static constexpr float kAlpha = 0.62f;       // the ghost in the open
  static constexpr float kCoverAlpha = 0.14f;  // ... in front of the player's bike

 protected:
  void lateFrameStep() override;

 private:
  void fadeOverTheBike(const dl::Vec3& ghost, const dl::GameObject& bike);
  const dl::GameObject* lastCheckpoint_ = nullptr;  // compared only, never followed
  size_t passed_ = 0;
  double gapUntil_ = 0;
};

// The stored switch of the settings dialog: 1 = the ghost rides (the default).
inline constexpr const char* kGhostSwitchKey = "GHOST_RIDER";
bool ghostSwitchedOn(const dl::Prefs& prefs);

// The ghost on `track`, in `bike`'s and `rider`'s shapes, and its gap line under the time panel.
GhostRider& buildGhostRider(dl::Engine& e, GhostTrack track, const BikeLook& bike,
                            const RiderLook& rider, float bannerRoom);

}  // namespace game
