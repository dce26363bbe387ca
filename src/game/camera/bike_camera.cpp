// The follow camera's frame step and its three views: follow, fixed viewpoint and crash.
#include "game/camera/bike_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/math/mathf.h"
#include "engine/math/rotation.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/camera/smooth_damp.h"

namespace game {

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

namespace {

// Share of a second over which the follow view turns toward the bike's motion: past this
// angle between heading and motion the bike counts as sliding.
constexpr float kSlideAngle = 20.0f;  // degrees
constexpr float kMotionSpeed = 3.0f;  // m/s: slower than this the heading decides

// Normalised linear interpolation along the shorter way.
dl::Quat nlerp(const dl::Quat& a, dl::Quat b, float t) {
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(a * (1.0f - t) + b * t);
}

}  // namespace

void BikeCamera::bindTarget() {
  dl::GameObject& bike = *target;
  bikeScript_ = bike.getComponent<BikeControl>();
  myRigidbody_ = bike.getComponent<dl::RigidBody>();
}

void BikeCamera::start() {
  StartCam();
}

void BikeCamera::StartCam() {
  if (!target) return;
  bindTarget();
  startedFor_ = target;
  if (BikeControl* bike = bikeScript_.get()) {
    cameraSwitchView = bike->bikeSetting.cameraSwitchView;
    BikerMan = bike->bikeSetting.bikerMan;
  }
}

void BikeCamera::frameStep() {
  if (!target) return;
  if (target.get() != startedFor_.get()) StartCam();  // a new bike brings its own views
  bindTarget();
  dl::Engine& e = engine();
  const dl::Input& in = e.input();
  const float dt = e.time().deltaTime();

  if (in.keyDown(dl::Key::G)) RestBike();
  if (in.keyDown(dl::Key::R) && e.hasScene(e.activeSceneIndex())) e.loadScene(e.activeSceneIndex());
  if (in.keyDown(dl::Key::E)) PoliceLightSwitch();
  if (restTime_ != 0.0f) restTime_ = dl::Mathf::MoveTowards(restTime_, 0.0f, dt);

  BikeControl* bike = bikeScript_.get();
  if (bike) {
    ShowBikeUI();
    if (auto* camera = getComponent<dl::Camera>())
      camera->fieldOfView = fov_.step(camera->fieldOfView, bike->speed, bike->isBoostFOV, dt);
    if (bike->isBoostFOV && !boostSeen_) kick_ = 0.0f;  // the boost starts: kick the view
    boostSeen_ = bike->isBoostFOV;
  }
  kick_ = dl::Mathf::MoveTowards(kick_, 1.0f, dt / kBoostKickTime);
  if (in.keyDown(dl::Key::C)) CameraSwitch();

  if (bike && bike->crash)
    crashView();
  else if (Switch == 0)
    followView(dt);
  else
    fixedView(dt);
}

void BikeCamera::followView(float dt) {
  dl::Transform& cam = transform();
  const dl::Transform& bike = target->transform();
  const float yaw = SmoothDampAngle(cam.eulerAngles().y, followYaw(), yVelocity_, smooth, dt);
  // The pitch is exactly Angle: it ignores the bike's pitch, so a new Angle shows at once.
  const dl::Quat rotation = dl::Euler(Angle, yaw, 0.0f);
  const dl::Vec3 back = rotation * dl::Vec3{0.0f, 0.0f, -1.0f};
  const dl::Vec3 look = bike.position() + dl::Vec3{0.0f, height, 0.0f};

  // Pull in in front of scenery that hides the bike, but never into the rider. The boost's kick
  // pulls the view back and in again, smoothly (half a sine over the kick's time).
  const float kick = kBoostKick * std::sin(kPi * kick_);
  float d = distance + kick;
  if (lineOfSightMask != 0) {
    if (auto* world = engine().findSystem<dl::PhysicsWorld>())
      if (auto hit = world->raycast(look, back, d, lineOfSightMask))
        d = std::max(hit->distance, std::min(minDistance, distance));
  }
  cam.setPositionAndRotation(look + back * d, rotation);
}

float BikeCamera::followYaw() const {
  // The heading, unless the bike flies or slides: then where it goes, so a spin or a skewed
  // jump does not swing the view round with the bike.
  const dl::Transform& bike = target->transform();
  const float heading = bike.eulerAngles().y;
  const dl::RigidBody* body = myRigidbody_.get();
  const BikeControl* control = bikeScript_.get();
  if (!body || !control) return heading;
  const float lead = glm::degrees(body->angularVelocity().y) * kBendLead;
  dl::Vec3 v = body->velocity();
  v.y = 0.0f;
  if (glm::length(v) < kMotionSpeed) return heading;
  const float motion = glm::degrees(std::atan2(v.x, v.z));
  const dl::WheelCollider* front = control->wheels[0].collider.get();
  const dl::WheelCollider* rear = control->wheels[1].collider.get();
  const bool airborne = front && rear && !front->isGrounded() && !rear->isGrounded();
  const bool sliding = std::fabs(dl::Mathf::DeltaAngle(heading, motion)) > kSlideAngle;
  return airborne || sliding ? motion : heading + lead;
}

void BikeCamera::fixedView(float dt) {
  const size_t k = static_cast<size_t>(Switch);
  // A view the bike does not carry leaves the camera where it is.
  if (Switch < 1 || k > cameraSwitchView.size()) return;
  dl::GameObject* view = cameraSwitchView[k - 1].get();
  if (!view) return;
  dl::Transform& cam = transform();
  const float t = dl::Mathf::Clamp(5.0f * dt, 0.0f, 1.0f);
  cam.setPositionAndRotation(view->transform().position(),
                             nlerp(cam.rotation(), view->transform().rotation(), t));
}

void BikeCamera::crashView() {
  if (!isPlayingVoiceOver_) {
    isPlayingVoiceOver_ = true;
    releaseControls();
    startRoutine(crashGuard());
  }
  if (dl::GameObject* rider = BikerMan.get())
    transform().lookAt(rider->transform().position(), dl::kVecUp);
}

dl::Routine BikeCamera::crashGuard() {
  // Owned by this component: it ends with it, so `this` stays valid across the wait.
  co_await dl::WaitGame{kCrashGuard};
  isPlayingVoiceOver_ = false;
}

void BikeCamera::releaseControls() {
  if (BikeControl* bike = bikeScript_.get()) {
    bike->accelFwd = 0.0f;
    bike->accelBack = 0.0f;
    bike->shift = false;
    bike->steerAmount = 0.0f;
  }
}

void BikeCamera::CameraSwitch() {
  ++Switch;
  if (Switch > static_cast<int32_t>(cameraSwitchView.size())) Switch = 0;
  // The speedometer panel stays up in every view: the bike's own gauges are not readable from
  // the helmet or the side.
  if (dl::GameObject* panel = BikeUI.SpeedoMeter.get()) panel->setActive(true);
}

}  // namespace game
