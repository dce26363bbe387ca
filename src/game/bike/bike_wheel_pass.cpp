// One wheel's share of the bike's fixed step: engine-speed sample, crash colliders, brakes and
// grip, boost, wheel spin, ground contact with the visible suspension.
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_emitter.h"
#include "game/bike/bike_control.h"
#include "game/bike/bike_require.h"
#include "game/bike/skidmark_switch.h"
#include "game/state/ride_links.h"

namespace game {

using dl::Mathf::Clamp;
using dl::Mathf::Lerp;
using dl::Mathf::MoveTowards;
using dl::Mathf::Repeat;

namespace {

constexpr float kExhaustRate = 50.0f;  // particles per second of each boost exhaust
// The in-air alignment turns about an axis only while the nose and the flight each keep at
// least this share of their length across it.
constexpr float kAlignMinShare = 0.5f;

void setBoostEffect(bool on) {
  // The boost effect belongs to the ride scene; a bike outside it (a preview, a test track)
  // has none to show.
  if (RideLinks* ride = RideLinks::current())
    if (dl::GameObject* effect = ride->rideBoostEffect()) effect->setActive(on);
}

float clampVolume(float v) {
  return Clamp(v, 0.0f, 1.0f);
}

}  // namespace

void BikeControl::wheelPass(int i, float dt, float& sampleSum, int& sampleCount) {
  WheelComponent& w = wheels[static_cast<size_t>(i)];
  dl::WheelCollider& c = need(w.collider, "physics wheel");

  // 8a: engine-speed sample of the drive wheel.
  if (w.drive) {
    float sample;
    if (NeutralGear)
      sample = 2.0f * bikeSetting.idleRPM * accel;
    else if (brake && currentGear <= 1)
      sample = accel * bikeSetting.idleRPM;
    else if (!c.isGrounded() && !crash && currentGear >= 1)
      sample = roadRpm();  // in the air: as if the wheel rolled on at the bike's speed
    else
      sample = c.rpm();
    sampleSum += sample;
    ++sampleCount;
  }

  // 8b: while the rider is thrown the wheel meshes collide instead of the physics wheels.
  c.setEnabled(!crash);
  if (auto* meshCollider = need(w.wheel, "wheel node").getComponent<dl::Collider>())
    meshCollider->setEnabled(crash);

  brakesAndGrip(i);

  // 8d: the rear wheel's grip follows the handbrake slip.
  if (i == 1) {
    c.forwardFriction.stiffness = bikeSetting.stiffness / slip;
    c.sidewaysFriction.stiffness = bikeSetting.stiffness / slip;
  }

  boostBlock(dt);

  // 8f: spin the wheel mesh with the physics wheel.
  w.rotation = Repeat(w.rotation + dt * c.rpm() * 360.0f / 60.0f, 360.0f);
  // About the axle alone: one rotation rather than the three of a full Euler turn.
  w.wheel->transform().setLocalRotation(dl::AngleAxis(w.rotation, dl::kVecRight));

  groundContact(i, dt);
}

void BikeControl::brakesAndGrip(int i) {
  WheelComponent& w = wheels[static_cast<size_t>(i)];
  dl::WheelCollider& c = *w.collider;
  const float a = accel;
  if (!brake && a >= 0.0f) {
    c.brakeTorque = a == 0.0f ? closedThrottleBrake(i) : 0.0f;
    slip = Lerp(slip, 1.0f, 0.02f);
    w_rotate = w.rotation;
  } else if (brake && a >= 0.0f && i == 0) {
    // Handbrake with throttle leaves the front wheel's brake as it was.
  } else {
    if (a > 0.0f)
      slip = Lerp(slip, bikeSetting.slipBrake, a * 0.01f);  // handbrake with throttle
    else
      slip = Lerp(slip, 1.0f, speed > 1.0f ? 0.002f : 0.02f);
    wantedRPM = 0.0f;
    c.brakeTorque = bikeSetting.brakePower;
    w.rotation = w_rotate;  // the wheel mesh stops where it was
  }
}

void BikeControl::airAlign(float share) {
  // The nose eases toward the line of flight, like a rider working the bike in the air: a
  // damped spring on pitch (about the bike's right axis) and on heading (about world up), so a
  // lip that kicks the tail up does not send the bike down nose first, and a jump taken while
  // turning lands pointing where the bike goes instead of sideways. Roll is left alone.
  const float k = bikeSetting.airAlign;
  if (k <= 0.0f || crash) return;
  dl::RigidBody& body = *myRigidbody;
  const dl::Vec3 v = body.velocity();
  if (glm::length(v) < 1.0f) return;
  const float damping = 2.0f * std::sqrt(k);  // critically damped
  const dl::Vec3 w = body.angularVelocity();
  auto pull = [&](const dl::Vec3& axis, const dl::Vec3& from, const dl::Vec3& to) {
    // Radians from `from` to `to` about `axis`, both taken in the plane across it; nothing
    // when either lies close to the axis (a bike pointing or flying straight up has no heading).
    const dl::Vec3 a = from - axis * glm::dot(from, axis);
    const dl::Vec3 b = to - axis * glm::dot(to, axis);
    if (glm::length(a) < kAlignMinShare || glm::length(b) < kAlignMinShare * glm::length(to))
      return;
    const float error = std::atan2(glm::dot(glm::cross(a, b), axis), glm::dot(a, b));
    const float spin = glm::dot(w, axis);
    body.addTorque(axis * (share * (k * error - damping * spin)), dl::ForceMode::Acceleration);
  };
  pull(transform().right(), transform().forward(), v);
  pull(dl::kVecUp, transform().forward(), v);
}

float BikeControl::closedThrottleBrake(int i) const {
  // Near a standstill both wheels hold the bike; when rolling only the engine brakes, through
  // the rear wheel and the gear, and not at all in the air (it would stop the wheel there).
  if (speed < bikeconst::kStandstillSpeed) return bikeconst::kStandstillBrake;
  const WheelComponent& w = wheels[static_cast<size_t>(i)];
  if (!w.drive || NeutralGear || !w.collider->isGrounded()) return 0.0f;
  return bikeSetting.engineBrakeTorque *
         std::fabs(bikeSetting.gears[static_cast<size_t>(currentGear)]);
}

void BikeControl::boostBlock(float dt) {
  const bool boosting = shift && currentGear >= 2 && speed > 10.0f && shifmotor;
  dl::AudioSource& nitro = need(bikeSounds.nitro, "nitro sound");
  dl::ParticleEmitter& exhaust1 = need(bikeParticles.shiftParticle1, "shiftParticle1");
  dl::ParticleEmitter& exhaust2 = need(bikeParticles.shiftParticle2, "shiftParticle2");
  if (boosting) {
    shifting = true;
    // Half of the push from each wheel's pass, with the rear wheel on the ground, up to the
    // limiter (which the boost alone may reach, past the speed the air holds the bike at).
    if (bikeSetting.boostPush > 0.0f && wheels[1].collider->isGrounded() &&
        speed < bikeSetting.LimitForwardSpeed)
      myRigidbody->addForce(transform().forward() *
                            (0.5f * bikeSetting.boostPush * myRigidbody->mass()));
    if (!isBoostFOV) {
      // The follow camera widens its view while isBoostFOV is set: it is the one writer of the
      // field of view.
      setBoostEffect(true);
      isBoostFOV = true;
    }
    if (powerShift == 0.0f) shifmotor = false;
    powerShift = MoveTowards(powerShift, 0.0f, dt * 10.0f);
    nitro.volume = clampVolume(Lerp(nitro.volume, 0.3f, dt));
    if (!nitro.isPlaying()) nitro.play();
    curTorque = powerShift > 0.0f ? bikeSetting.shiftPower : bikeSetting.bikePower;
    const float rate = powerShift > 0.0f ? kExhaustRate : 0.0f;
    exhaust1.rate = Lerp(exhaust1.rate, rate, dt * 10.0f);
    exhaust2.rate = Lerp(exhaust2.rate, rate, dt * 10.0f);
    return;
  }
  shifting = false;
  if (isBoostFOV) setBoostEffect(false);
  isBoostFOV = false;
  if (powerShift > 20.0f) shifmotor = true;  // the boost re-arms
  // The reserve goes to the log when it changes, not twice in every step.
  if (powerShift != loggedPowerShift_) {
    dl::log(std::to_string(powerShift));
    loggedPowerShift_ = powerShift;
  }
  // Stopped once, when the fade reaches silence: stopping a silent source every step would walk
  // the mixer's voices twice a step for nothing.
  const bool fading = nitro.volume > 0.0f;
  nitro.volume = clampVolume(MoveTowards(nitro.volume, 0.0f, dt * 0.2f));
  if (fading && nitro.volume == 0.0f) nitro.stop();
  curTorque = bikeSetting.bikePower;
  exhaust1.rate = Lerp(exhaust1.rate, 0.0f, dt * 10.0f);
  exhaust2.rate = Lerp(exhaust2.rate, 0.0f, dt * 10.0f);
}

float BikeControl::groundDrag(const dl::WheelHit& hit) const {
  float drag = 0.0f;
  for (const HitGround& h : bikeSetting.hitGround)  // with several matches the last one decides
    if (hit.collider && hit.collider->compareTag(h.tag)) drag = h.rollingDrag;
  return drag;
}

void BikeControl::holdBackOnSoftGround(float drag) {
  if (drag <= 0.0f) return;
  dl::RigidBody& body = *myRigidbody;
  const dl::Vec3 up = transform().up();
  dl::Vec3 v = body.velocity();
  v -= up * glm::dot(v, up);  // along the ground only
  const float speedMs = glm::length(v);
  if (speedMs < 1e-3f) return;
  // Half the bike's weight rests on each wheel; the pull grows with the speed (the ground's
  // share at 10 m/s), so a field caps the pace as well as slowing the bike, and it fades in over
  // the first 2 m/s so a bike at rest is not pushed back and forth.
  const float pull =
      drag * 0.5f * body.mass() * 9.81f * std::max(speedMs / 10.0f, std::min(1.0f, speedMs / 2.0f));
  body.addForce(v * (-pull / speedMs));
}

void BikeControl::groundContact(int i, float dt) {
  WheelComponent& w = wheels[static_cast<size_t>(i)];
  dl::WheelCollider& c = *w.collider;
  dl::Transform& axle = need(w.axle, "axle node").transform();
  const dl::Vec3 a = axle.localPosition();
  const float travel = bikeWheels.setting.Distance;
  dl::RigidBody& body = *myRigidbody;

  dl::WheelHit hit;
  const bool touching = c.getGroundHit(hit);
  // During a wheelie the front wheel counts as in the air even when it touches.
  const bool onGround = touching && (i == 1 || Wheelie == 0.0f);
  float y;
  if (!onGround) {
    grounded = false;
    setSkidmarkEmitter(c.gameObject(), false);
    if (i < 2)
      if (dl::ParticleEmitter* emitter = effectEmitter(i)) emitter->emissionEnabled = false;
    y = w.startPos.y - travel;  // suspension fully extended
    if (!wheels[0].collider->isGrounded() && !wheels[1].collider->isGrounded()) {
      // Airborne: a higher centre of mass and some spin damping keep jumps readable, and the
      // extra pull (half from each wheel's pass) brings the bike down sooner.
      body.setCenterOfMass({0.0f, 0.2f, 0.0f});
      body.setAngularDrag(1.0f);
      body.addForce({0.0f, -0.5f * bikeSetting.airPull * body.mass(), 0.0f});
      airAlign(0.5f);
    }
  } else {
    holdBackOnSoftGround(groundDrag(hit));
    if (bikeParticles.brakeParticleTemplate) surfaceEffects(i, hit, dt);
    // Put the wheel mesh on the contact: move the axle by how far the mesh floats above it.
    const dl::Vec3 wheelPos = w.wheel->transform().position();
    const float d = glm::dot(wheelPos - hit.point, transform().up());
    y = Clamp(a.y - (d - c.radius), w.startPos.y - travel, w.startPos.y + travel);
    body.setAngularDrag(crash ? 0.0f : 10.0f);
    grounded = true;
    setSkidmarkEmitter(c.gameObject(), true);
  }
  axle.setLocalPosition({a.x, y, a.z});
}

}  // namespace game
