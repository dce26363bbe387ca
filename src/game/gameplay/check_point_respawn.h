#pragma once
// A catch zone: a trigger volume that stops a bike which left the track and offers a revive.
// A revive puts the bike back at the last checkpoint passed (or the level's "StartPoint").
// The world's floor is also a last net: whatever the triggers saw, a bike found below its top
// is caught there.
#include <optional>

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

  // The bike (the object tagged "Player") that `collider` belongs to: the collider's own object
  // or the body that carries it (a wheel, a fender). Null for anything else (the rider's limbs).
  static dl::GameObject* bikeOf(dl::Collider& collider);
  // Makes this zone the last net: a bike below `topY` (m) is caught in any fixed step.
  void holdEverythingBelow(float topY) { netTop_ = topY; }
  // Makes this zone part of the level's edge: a bike caught here rode off the level rather than
  // fell, so its offer and a declined revive say that the rider left the track.
  void markLevelEdge() { levelEdge_ = true; }
  bool levelEdge() const { return levelEdge_; }

 protected:
  void start() override;
  void onTriggerEnter(dl::Collider& other) override;
  void fixedStep() override;

 private:
  void catchBike(dl::GameObject& bike);
  dl::Routine release(dl::Ref<dl::GameObject> bike);
  dl::Ref<dl::GameObject> vehicle;   // the bike that entered this zone last
  std::optional<float> netTop_;      // m; set on the world's floor
  dl::Ref<dl::GameObject> watched_;  // the bike the net looks after
  bool levelEdge_ = false;
};

}  // namespace game
