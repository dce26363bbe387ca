// Assembly of the bike (its physics wheels), start, and the engine sound switches.
#include <string>

#include "engine/core/engine_services.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/wheel_collider.h"
#include "game/bike/bike_control.h"
#include "game/bike/bike_require.h"
#include "game/state/ride_links.h"

namespace game {

namespace {

// Grip curve values every bike shares; only the stiffness is tuned per bike.
void configureFriction(dl::WheelFrictionCurve& curve, float asymptoteValue, float extremumSlip,
                       float asymptoteSlip, float stiffness) {
  curve.asymptoteValue = asymptoteValue;
  curve.extremumSlip = extremumSlip;
  curve.asymptoteSlip = asymptoteSlip;
  curve.stiffness = stiffness;
}

}  // namespace

float BikeControl::sceneTime() const {
  // The subtraction is done in double and only the small difference is narrowed, so the 0.1 s hold
  // after a down-shift still resolves when the game clock is large. A clock at 1002.5 with a start
  // at 1000 gives 2.5.
  double t = time().time() - sceneStart_;
  return t > 0.0 ? static_cast<float>(t) : 0.0f;
}

void BikeControl::awake() {
  // The bike is built with its scene: the gear-change clock starts now.
  sceneStart_ = time().time();
  guarded("BikeControl", "assembly", [&] {
    // ShiftDown takes gear 0 with this flag set as neutral, not reverse. Left true on an
    // automatic, it would let a down-shift in reverse play the gear sound and restart the hold
    // without changing gear.
    if (bikeSetting.automaticGear) NeutralGear = false;
    myRigidbody = getComponent<dl::RigidBody>();
    // bodyMotion rebuilds the handlebar's rotation from this rest pose every frame, so steering
    // angles don't add up over time.
    SteerRotation =
        need(bikeSetting.bikeSteer, "bikeSetting.bikeSteer").transform().localRotation();

    const ConnectWheel& nodes = bikeWheels.wheels;
    wheels = {};
    // The order matters: bodyMotion turns the handlebar by the steer angle of wheel 0, so the
    // front wheel has to come first. It steers but doesn't drive; the rear drives with a steering
    // limit of 0.
    wheels[0] =
        SetWheelComponent(nodes.wheelFront, nodes.AxleFront, false, bikeSetting.maxSteerAngle,
                          need(nodes.AxleFront, "AxleFront").transform().localPosition().y);
    wheels[1] = SetWheelComponent(nodes.wheelBack, nodes.AxleBack, true, 0.0f,
                                  need(nodes.AxleBack, "AxleBack").transform().localPosition().y);

    // Both physics wheels sit on the bike's centre plane, whatever the meshes' x.
    for (WheelComponent& w : wheels) {
      dl::Transform& t = need(w.collider, "physics wheel").transform();
      dl::Vec3 p = t.localPosition();
      t.setLocalPosition({0.0f, p.y, p.z});
    }

    const WheelSetting& ws = bikeWheels.setting;
    for (WheelComponent& w : wheels) {
      dl::WheelCollider& c = *w.collider;
      c.suspensionDistance = ws.Distance;
      // The spring is copied, changed and written back whole, so its other fields keep the values
      // the collider already had.
      dl::JointSpring spring = c.suspensionSpring;
      spring.spring = bikeSetting.springs;
      spring.damper = bikeSetting.dampers;
      c.suspensionSpring = spring;
      c.radius = ws.Radius;
      c.mass = ws.Weight;
      c.wheelDampingRate = ws.SpinDamping;
      c.rollingResistance = ws.RollingResistance;
      // Forward grip has its extremum at slip 0.4 and its asymptote at 0.8; sideways the two come
      // earlier, at 0.2 and 0.5. The extremum's height is not set here.
      configureFriction(c.forwardFriction, 0.5f, 0.4f, 0.8f, bikeSetting.stiffness);
      configureFriction(c.sidewaysFriction, 0.75f, 0.2f, 0.5f, bikeSetting.stiffness);
    }
  });
}

WheelComponent BikeControl::SetWheelComponent(dl::Ref<dl::GameObject> wheel,
                                              dl::Ref<dl::GameObject> axle, bool drive,
                                              float maxSteer, float /*height*/) {
  WheelComponent w;
  dl::GameObject& wheelNode = need(wheel, "wheel node");
  dl::GameObject& holder = createObject(engine(), wheelNode.name() + "WheelCollider", &transform());
  // The holder is a child of the bike but is placed in world space, so the local height read below
  // is relative to the bike, however deep the wheel node is nested.
  holder.transform().setPosition(wheelNode.transform().position());
  holder.transform().setEulerAngles(transform().eulerAngles());
  // The node's own height is what the wheel remembers; the caller's height goes unused.
  w.pos_y = holder.transform().localPosition().y;
  dl::WheelCollider& collider = holder.addComponent<dl::WheelCollider>();
  w.drive = drive;
  w.wheel = wheel;
  w.axle = axle;
  w.collider = collider;
  w.maxSteer = maxSteer;
  w.startPos = need(axle, "axle node").transform().localPosition();
  return w;
}

void BikeControl::start() {
  guarded("BikeControl", "start", [&] {
    RideLinks& ride = need(RideLinks::current(), "the gameplay controller");
    // FOV stays empty until this has run, so code called during assembly can't use it.
    FOV = need(ride.rideMainCamera(), "gameplay mainCamera").getComponent<dl::Camera>();
  });
}

void BikeControl::TurnOffSounds() {
  guarded("BikeControl", "TurnOffSounds", [&] {
    need(bikeSounds.IdleEngine, "IdleEngine").stop();
    need(bikeSounds.LowEngine, "LowEngine").stop();
    need(bikeSounds.HighEngine, "HighEngine").stop();
  });
}

// Only playback is switched here. Volumes and pitches belong to engineSound, which eases them from
// their current values.
void BikeControl::TurnOnSounds() {
  guarded("BikeControl", "TurnOnSounds", [&] {
    need(bikeSounds.IdleEngine, "IdleEngine").play();
    need(bikeSounds.LowEngine, "LowEngine").play();
    need(bikeSounds.HighEngine, "HighEngine").play();
  });
}

}  // namespace game
