#pragma once
// The ride's follow camera: chases the active bike with a smoothed heading and a fixed pitch,
// pulls in when scenery blocks the view, offers the bike's fixed viewpoints, watches the rider
// after a crash, widens the field of view with speed and drives the dashboard. It is also the
// entry point of the on-screen riding controls and of the keys G (upright reset), R (restart),
// E (police lights) and C (next view).
//
// Files: frame step and views in bike_camera.cpp, dashboard in bike_camera_dashboard.cpp,
// controls, reset, stunt view, lights and voices in bike_camera_controls.cpp.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/rigid_body.h"
#include "game/bike/bike_control.h"
#include "game/camera/bike_camera_records.h"
#include "game/camera/camera_fov.h"

namespace game {

class BikeCamera : public dl::Component {
 public:
  static constexpr float kResetCoolDown = 2.0f;  // s of game time between resets
  static constexpr float kCrashGuard = 4.0f;     // s of game time between control releases
  // The kick of the boost's start: the view pulls back this far and comes in again.
  static constexpr float kBoostKick = 0.8f;      // m
  static constexpr float kBoostKickTime = 0.4f;  // s
  // Through a bend the view turns ahead of the bike by its rate of turn times this, so the line
  // ahead stays in view instead of swinging in late.
  static constexpr float kBendLead = 0.35f;  // s

  dl::Ref<dl::GameObject> target;    // root of the active bike; nothing happens while unset
  dl::Ref<dl::GameObject> BikerMan;  // the rider, watched by the crash view
  float smooth = 0.3f;               // s, smoothing time of the heading follow
  float distance = 5.0f;             // m, follow distance and line-of-sight probe length
  float height = 1.0f;               // m, look point above the bike's origin
  float Angle = 20.0f;               // degrees, pitch of the follow view (positive looks down)
  float minDistance = 1.5f;          // m, nearest the follow view pulls in before scenery
  std::vector<dl::Ref<dl::GameObject>> cameraSwitchView;  // view k >= 1 is entry k-1
  BikeUIClass BikeUI;
  unsigned lineOfSightMask = 0;  // layers that block the line of sight
  VoiceOversGirls VoiceOversGirl;
  VoiceOversBoys VoiceOverBoy;
  VoiceOversDriver VoiceOversDriv;
  int32_t Switch = 0;  // 0 follow view, k viewpoint k-1

  void StartCam();
  void CameraSwitch();
  void StuntCam();
  void RestBike();
  void PoliceLightSwitch();
  void BikeAccelForward(float amount);
  void BikeAccelBack(float amount);
  void BikeSteer(float amount);
  void BikeHandBrake(bool HBrakeing);
  void BikeShift(bool Shifting);
  void PlayPickingVoiceOvers();
  void PlaydroppingVoiceOvers();
  void ShowBikeUI();

  // Read-only views of the run-time state.
  float yVelocity() const { return yVelocity_; }
  int32_t gearst() const { return gearst_; }
  float thisAngle() const { return thisAngle_; }
  float restTime() const { return restTime_; }
  bool isPlayingVoiceOver() const { return isPlayingVoiceOver_; }
  int32_t PLValue() const { return PLValue_; }
  BikeControl* bikeScript() const { return bikeScript_.get(); }

 protected:
  void start() override;
  void frameStep() override;

 private:
  void bindTarget();
  float followYaw() const;  // degrees, where the follow view turns to
  void followView(float dt);
  void fixedView(float dt);
  void crashView();
  void releaseControls();
  void playRandom(const VoiceLines& lines);
  dl::Routine crashGuard();
  dl::Routine stuntSequence();

  float yVelocity_ = 0.0f;  // degrees per second, state of the heading smoothing
  int32_t gearst_ = 0;
  float thisAngle_ = -150.0f;  // degrees, rev needle
  float restTime_ = 0.0f;      // s left of the reset cool-down
  bool isPlayingVoiceOver_ = false;
  dl::Ref<dl::RigidBody> myRigidbody_;
  dl::Ref<BikeControl> bikeScript_;
  int32_t PLValue_ = 0;
  dl::Ref<dl::GameObject> startedFor_;  // the bike StartCam last bound
  CameraFov fov_;
  float kick_ = 1.0f;       // 0 .. 1 through the boost kick; 1: no kick running
  bool boostSeen_ = false;  // the bike's boost view was on in the last frame
};

}  // namespace game
