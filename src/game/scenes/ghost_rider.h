#pragma once
// The ghost of a level's best run: a see-through bike and rider that ride that run's track by
// the riding time, beside the player, with the time gap shown at each checkpoint ("+0.84" red
// behind it, "-1.20" green ahead). Drawn only: no collider, no sound, nothing the ride reads.
#include "engine/core/component.h"
#include "engine/ui/widgets.h"
#include "game/gameplay/ghost_track.h"
#include "game/garage/garage.h"

namespace game {

class GhostRider : public dl::Component {
 public:
  GhostTrack track;
  dl::Ref<dl::GameObject> model;
  dl::Ref<dl::Text> gapText;
  float gapSeconds = 3.0f;  // real time a gap stays up

 protected:
  void lateFrameStep() override;

 private:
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
