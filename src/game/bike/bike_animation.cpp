#include "game/bike/bike_animation.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "game/bike/bike_control.h"

namespace game {

namespace {

void collectBones(dl::Transform& t, std::vector<dl::Transform*>& out) {
  for (dl::Transform* c : t.children()) {
    out.push_back(c);
    collectBones(*c, out);
  }
}

}  // namespace

void BikeAnimation::awake() {
  if (myBike) BikeScript = myBike->getComponent<BikeControl>();
  dl::GameObject* rider = player.get();
  if (!rider) return;
  animator = rider->getComponent<dl::Animator>();
  myPosition = rider->transform().localPosition();
  myRotation = rider->transform().localRotation();
  // Every bone's pose, so a rider who lay as a ragdoll sits exactly as built.
  std::vector<dl::Transform*> bones;
  collectBones(rider->transform(), bones);
  pose_.clear();
  for (dl::Transform* b : bones)
    pose_.push_back({b->gameObject(), b->localPosition(), b->localRotation()});
  for (dl::RigidBody* rb : rider->getComponentsInChildren<dl::RigidBody>(true))
    bodies_.emplace_back(rb);
  for (dl::Collider* c : rider->getComponentsInChildren<dl::Collider>(true))
    colliders_.emplace_back(c);
  DisableRagdoll(true);
  if (myBike) bikeRigidbody = myBike->getComponent<dl::RigidBody>();
  if (dl::Animator* a = animator.get()) a->addIKHandler(*this);
}

void BikeAnimation::DisableRagdoll(bool active) {
  // Riding asks for an inert ragdoll every frame: only a change does any work.
  if (ragdollState_ == (active ? 1 : 0)) return;
  ragdollState_ = active ? 1 : 0;
  // An inert ragdoll's bodies also leave the physics world: they would only be moved along with
  // the bike every step. Colliders go before their bodies and come after them, so that none is
  // ever handed to the bike's body on the way.
  if (!active)
    for (const dl::Ref<dl::Collider>& c : colliders_)
      if (c) c->setEnabled(false);
  for (const dl::Ref<dl::RigidBody>& rb : bodies_) {
    if (!rb) continue;
    rb->setKinematic(!active);
    rb->setEnabled(active);
  }
  if (active) {
    for (const dl::Ref<dl::Collider>& c : colliders_)
      if (c) c->setEnabled(true);
    loose_ = true;
  }
}

void BikeAnimation::frameStep() {
  BikeControl* bike = BikeScript.get();
  if (!bike || !player || !eventPoint) return;
  const float dt = time().deltaTime();
  if (timer != 0.0f) timer = dl::Mathf::MoveTowards(timer, 0.0f, dt);
  bool stepEnds = false;
  probe(stepEnds);
  if (stepEnds) return;
  if (timer == 0.0f) ridingState();
  animatorParameters(dt);
}

void BikeAnimation::probe(bool& stepEnds) {
  BikeControl& bike = *BikeScript;
  if (!(bike.speed > kThrowSpeed)) return;  // nothing it meets can throw him: no ray
  const dl::Transform& ep = eventPoint->transform();
  // Along the chest's forward axis on the ground; 14 degrees below it in the air, so a
  // nose-first landing meets the ground.
  const dl::Vec3 direction =
      bike.grounded ? ep.forward() : ep.transformDirection(dl::Vec3(0.0f, -0.25f, 1.0f));
  // Solid colliders only: a pickup, checkpoint or gravity zone is ridden through, never into.
  const auto hit =
      system<dl::PhysicsWorld>().raycast(ep.position(), direction, kProbeLength, probeMask);
  if (!hit || !hit->collider) return;
  dl::log("camera clipping check");
  dl::GameObject& node = hit->collider->gameObject();
  for (const char* tag : kIgnoredTags) {
    if (node.compareTag(tag)) {
      stepEnds = true;
      return;
    }
  }
  if (&node.transform().root() == &transform().root()) return;  // the bike itself
  if (!thrown()) dl::log("rider thrown off by " + node.name() + " (" + node.tag() + ")");
  throwRider();
}

void BikeAnimation::throwRider() {
  dl::GameObject& rider = *player;
  const bool leaving = rider.transform().parent() != nullptr;
  if (leaving) {
    if (dl::AudioSource* s = crashSound.get()) s->play();
    rider.transform().setParent(nullptr, true);
  }
  DisableRagdoll(true);
  // Thrown with the bike's motion, not dropped on the spot.
  if (leaving && bikeRigidbody) {
    const dl::Vec3 v = bikeRigidbody->velocity();
    for (const dl::Ref<dl::RigidBody>& rb : bodies_)
      if (rb) rb->setVelocity(v);
  }
  if (dl::Animator* a = animator.get()) a->setEnabled(false);
  BikeScript->crash = true;
  timer = RestTime;
}

void BikeAnimation::seat() {
  dl::GameObject& rider = *player;
  dl::GameObject* body = BikeScript->bikeSetting.MainBody.get();
  if (body && rider.transform().parent() != &body->transform())
    rider.transform().setParent(&body->transform(), false);
  rider.transform().setLocalPosition(myPosition);
  rider.transform().setLocalRotation(myRotation);
  if (!loose_) return;
  for (const BonePose& p : pose_) {
    if (dl::GameObject* b = p.bone.get()) {
      b->transform().setLocalPosition(p.position);
      b->transform().setLocalRotation(p.rotation);
    }
  }
  loose_ = false;
}

void BikeAnimation::ridingState() {
  if (dl::Animator* a = animator.get()) a->setEnabled(true);
  DisableRagdoll(false);
  seat();
  BikeControl& bike = *BikeScript;
  if (!bike.crash) return;
  // The end of a rest: the bike is lifted and stood upright, heading kept.
  if (dl::RigidBody* rb = bikeRigidbody.get()) {
    rb->addForce(dl::kVecUp * kReseatPush);
    rb->moveRotation(dl::Euler(0.0f, transform().eulerAngles().y, 0.0f));
  }
  bike.crash = false;
}

void BikeAnimation::EndCrash() {
  if (!BikeScript || !player) return;
  timer = 0.0f;
  if (dl::Animator* a = animator.get()) a->setEnabled(true);
  DisableRagdoll(false);
  seat();
  BikeScript->crash = false;
}

void BikeAnimation::animatorParameters(float dt) {
  dl::Animator* a = animator.get();
  if (!a || !a->enabled()) return;
  const BikeControl& bike = *BikeScript;
  if (bike.speed > kThrowSpeed && grounded)
    steer = bike.steer;
  else
    steer = dl::Mathf::MoveTowards(steer, 0.0f, dt * kSteerReturn);
  landing = dl::Mathf::MoveTowards(landing, 0.0f, dt / kLandingTime);
  if (bike.grounded) {
    // Down from a flight (the "grounded" parameter had dropped): the harder, the deeper the
    // rider sinks into the pegs.
    if (!grounded) landing = std::max(landing, dl::Mathf::Clamp01(fallSpeed_ / kHardLanding));
    grounded = true;
    groundedTime = kGroundedHold;
    fallSpeed_ = 0.0f;
  } else {
    if (const dl::RigidBody* rb = bikeRigidbody.get())
      fallSpeed_ = std::max(0.0f, -rb->velocity().y);
    groundedTime = dl::Mathf::MoveTowards(groundedTime, 0.0f, dt * 10.0f);
    if (groundedTime == 0.0f) grounded = false;
  }
  speed = bike.currentGear <= 0 && bike.Backward ? -bike.speed : bike.speed;
  a->setFloat("speed", speed);
  a->setFloat("right", steer);
  a->setBool("grounded", grounded);
  a->setFloat("landing", landing);
}

void BikeAnimation::animatorIK() {
  dl::Animator* a = animator.get();
  if (!a || !a->isActiveAndEnabled()) return;
  using dl::IKGoal;
  const auto pin = [a](IKGoal goal, const dl::Ref<dl::GameObject>& target) {
    if (const dl::GameObject* t = target.get()) {
      a->setIKPosition(goal, t->transform().position());
      a->setIKRotation(goal, t->transform().rotation());
    }
  };
  if (!ikActive) {
    a->setIKPositionWeight(IKGoal::RightHand, 0.0f);
    a->setIKRotationWeight(IKGoal::RightHand, 0.0f);
    return;
  }
  for (IKGoal g : {IKGoal::RightHand, IKGoal::LeftHand, IKGoal::RightFoot, IKGoal::LeftFoot}) {
    a->setIKPositionWeight(g, 1.0f);
    a->setIKRotationWeight(g, 1.0f);
  }
  pin(IKGoal::LeftHand, IKPoints.leftHand);
  if (speed > -1.0f) {
    pin(IKGoal::RightHand, IKPoints.rightHand);
    pin(IKGoal::RightFoot, IKPoints.rightFoot);
    if (BikeScript && BikeScript->speed > kLeftFootSpeed) pin(IKGoal::LeftFoot, IKPoints.leftFoot);
  }
}

}  // namespace game
