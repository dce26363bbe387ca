#pragma once
// The few things of the running ride that the bike and the cameras read: the follow camera's
// object, the boost effect and the ride's bike. The ride's controller provides them; bike and
// camera code include this instead of the whole controller.
#include "engine/core/game_object.h"

namespace game {

class RideLinks {
 public:
  // The running ride's links, or null outside a ride scene (a preview, a test track).
  static RideLinks* current();

  virtual dl::GameObject* rideMainCamera() const = 0;   // carries the Camera
  virtual dl::GameObject* rideBoostEffect() const = 0;  // shown while the bike boosts
  virtual dl::GameObject* rideBike() const = 0;         // the bike being ridden

 protected:
  ~RideLinks() = default;
};

}  // namespace game
