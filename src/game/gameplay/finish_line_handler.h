#pragma once
// The bike's reaction to the track's trigger volumes, by the volume's tag: level end, fail zone,
// boost and time pickups, stunt slow motion, low-gravity zones, the finish-line crowd, doors and
// camera-height zones. Sits on the object with the bike's rigid body and constant force. The
// level end itself is left to the ride controller: this only raises its requests.
#include "engine/core/component.h"

namespace game {

class FinishLineHandler : public dl::Component {
 public:
  // Entering: the tags in the order they are tested; the first that matches acts.
  static constexpr const char* kLevelComplete = "Levelcomplete";
  static constexpr const char* kLevelFail = "LevelFail";
  static constexpr const char* kNosPickUp = "NosPickUp";
  static constexpr const char* kStunt = "Stunt";
  static constexpr const char* kTimePick = "TimePick";
  static constexpr const char* kGravity = "Gravity";
  static constexpr const char* kFinishTrigger = "FinishTrigger";
  static constexpr const char* kDoor = "door";
  static constexpr const char* kCameraHeight = "CameraHeight";

 protected:
  void onTriggerEnter(dl::Collider& other) override;
  void onTriggerExit(dl::Collider& other) override;

 private:
  dl::Routine LevelCompleteHandler();
  dl::Routine LevelFailHandler();
  dl::Routine nosAnimHandler();
  dl::Routine StuntEffect();
  dl::Routine GravityHandler();
  void finishLineSound();
  void setCameraAngle(float degrees);
};

}  // namespace game
