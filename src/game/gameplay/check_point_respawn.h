#pragma once
// A catch zone: a trigger volume that stops a bike which left the track and offers a revive.
// A revive puts the bike back at the last checkpoint passed (or the level's "StartPoint").
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace dl {
class Collider;
}

namespace game {

class CheckPoint_Respawn : public dl::Component {
 public:
  // The zone the ride's revive reward goes to: the zone started last, or the one that caught
  // the bike last.
  static inline dl::Ref<CheckPoint_Respawn> gcp;
  dl::Ref<dl::GameObject> Respawn_Pos;  // where a revived bike goes, position and orientation

  void revive();
  void watchvideo();  // asks for a video whose reward is this zone's revive
  void SkipReward();  // declining the revive fails the ride
  void assignRespawnPoint(dl::Ref<dl::GameObject> obj);

  dl::GameObject* caughtVehicle() const { return vehicle.get(); }

 protected:
  void start() override;
  void onTriggerEnter(dl::Collider& other) override;

 private:
  dl::Routine release(dl::Ref<dl::GameObject> bike);
  dl::Ref<dl::GameObject> vehicle;  // the bike that entered this zone last
};

}  // namespace game
