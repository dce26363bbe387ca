#include "game/scenes/bike_builder.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/primitives.h"
#include "engine/ui/widgets.h"
#include "game/audio/sounds/engine_sounds.h"
#include "game/bike/bike_ride_sounds.h"
#include "game/bike/boost_flame.h"
#include "game/bike/contact_shadow.h"
#include "game/bike/crash_burst.h"
#include "game/bike/gizmo_object.h"
#include "game/bike/speed_lines.h"
#include "game/scenes/bike_model.h"
#include "game/scenes/bike_sounds.h"
#include "game/scenes/police_light_bar.h"
#include "game/scenes/rider_builder.h"

namespace game {

namespace {

dl::GameObject& node(dl::Engine& e, const std::string& name, dl::GameObject& parent,
                     const dl::Vec3& localPosition, const dl::Quat& localRotation = {1, 0, 0, 0}) {
  dl::GameObject& o = e.createObject(name, &parent.transform());
  o.transform().setLocalPosition(localPosition);
  o.transform().setLocalRotation(localRotation);
  o.setLayer(parent.layer());
  return o;
}

BikeModelSize modelSize(const BikeTuning& tuning) {
  return {tuning.frame.wheelBase, tuning.wheel.Radius, tuning.frame.wheelWidth};
}

dl::AudioSource& channel(dl::Engine& e, const std::string& name, dl::GameObject& parent,
                         dl::AudioClipPtr clip, bool loop, float volume) {
  dl::GameObject& o = node(e, name, parent, {0.0f, 0.3f, 0.0f});
  dl::AudioSource& s = o.addComponent<dl::AudioSource>();
  s.clip = std::move(clip);
  s.loop = loop;
  s.volume = volume;
  return s;
}

dl::ParticleEmitter& exhaust(dl::Engine& e, const std::string& name, dl::GameObject& parent,
                             const dl::Vec3& at) {
  // Points backward, so the flame trails the bike.
  dl::GameObject& o = node(e, name, parent, at, dl::Euler(0.0f, 180.0f, 0.0f));
  dl::ParticleEmitter& p = o.addComponent<dl::ParticleEmitter>();
  p.rate = 0.0f;  // the boost raises it
  // A hot flame: white-blue at the pipe, big enough to read from the follow camera.
  p.startColor = {0.75f, 0.88f, 1.0f, 1.0f};
  p.startSpeed = 5.0f;
  p.spread = 0.12f;
  p.lifetime = 0.07f;  // short: a flame at the pipe, not a trail down the road
  p.startSize = 0.45f;
  p.endSize = 0.06f;
  p.gravity = {0.0f, 0.0f, 0.0f};
  return p;
}

// One wheel: the axle node (the visible suspension) with the wheel node on it, which spins about
// its x axis and carries the tyre, rim and spokes. The wheel's sphere collides only while the
// rider is thrown off. `at` and `upright` place the axle in its parent's frame.
dl::GameObject& wheel(dl::Engine& e, const std::string& name, dl::GameObject& parent,
                      const dl::Vec3& at, const dl::Quat& upright, const BikeModelSize& size,
                      const BikePaints& paints, dl::Ref<dl::GameObject>& wheelRef,
                      dl::Ref<dl::GameObject>& axleRef) {
  dl::GameObject& axle = node(e, "Axle" + name, parent, at, upright);
  dl::GameObject& mesh = node(e, "Wheel" + name, axle, {0.0f, 0.0f, 0.0f});
  buildWheelModel(e, mesh, size, paints);
  auto& sphere = mesh.addComponent<dl::SphereCollider>();
  sphere.radius = size.wheelRadius;
  sphere.setEnabled(false);
  wheelRef = mesh;
  axleRef = axle;
  return axle;
}

// The nodes the frame step moves, and where they sit.
struct BikeNodes {
  dl::GameObject* root = nullptr;
  dl::GameObject* body = nullptr;       // leaned and pitched by the frame step
  dl::GameObject* handlebar = nullptr;  // steered
  dl::Vec3 pivot{0.0f};                 // the body's origin in the bike's frame
  BikeNodeLayout layout;                // where the body, bar and axles go
};

// The root: rigid body, chassis box and the controller with its tuning.
BikeControl& buildChassis(dl::Engine& e, const BikeTuning& tuning, const BikeBuild& where,
                          BikeNodes& nodes) {
  const BikeFrame& f = tuning.frame;
  dl::GameObject& root = e.createObject(where.name);
  root.setTag(where.tag);
  root.setLayer(f.layer);
  root.transform().setPositionAndRotation(where.position, dl::Euler(0.0f, where.yaw, 0.0f));

  auto& body = root.addComponent<dl::RigidBody>();
  body.setMass(f.mass);
  body.setDrag(f.drag);
  body.setAngularDrag(f.angularDrag);
  body.setCenterOfMass(tuning.setting.shiftCentre);
  auto& chassis = root.addComponent<dl::BoxCollider>();
  chassis.center = f.chassisCenter;
  chassis.size = f.chassisSize;

  BikeControl& bike = root.addComponent<BikeControl>();
  bike.controlMode = tuning.controlMode;
  bike.activeControl = tuning.activeControl;
  bike.bikeSetting = tuning.setting;
  bike.bikeWheels.setting = tuning.wheel;
  nodes.root = &root;
  return bike;
}

// The visible body and the handlebar on it, with their parts. The body leans and pitches about
// the rear tyre's contact point, so a wheelie lifts the front and a lean tips the whole bike,
// wheels included, about its tyres.
void buildBodyAndBars(dl::Engine& e, BikeControl& bike, const BikeTuning& tuning,
                      const BikePaints& paints, const BikeShape& shape, BikeNodes& nodes) {
  nodes.layout = bikeNodeLayout(modelSize(tuning));
  const BikeNodeLayout& layout = nodes.layout;
  nodes.pivot = layout.pivot;
  nodes.body = &node(e, "Body", *nodes.root, nodes.pivot);
  nodes.handlebar = &node(e, "Handlebar", *nodes.body, layout.barInBody, layout.barRotation);
  buildBodyModel(e, *nodes.body, nodes.pivot, modelSize(tuning), paints, shape);
  bike.bikeSetting.MainBody = *nodes.body;
  bike.bikeSetting.bikeSteer = *nodes.handlebar;
}

// The rider: hips on the seat, feet on the pegs, hands on the grips.
void seatRider(dl::Engine& e, BikeControl& bike, const BikeTuning& tuning, const BikeBuild& where,
               const BikeNodes& nodes) {
  const dl::Vec3 pivot = nodes.pivot;
  RiderBuild riderBuild;
  riderBuild.fit.seat = dl::Vec3{0.0f, 0.86f, -0.32f} - pivot;
  riderBuild.fit.chest = dl::Vec3{0.0f, 1.4f, -0.05f} - pivot;
  riderBuild.fit.leftPeg = dl::Vec3{-0.2f, 0.08f, -0.12f} - pivot;
  riderBuild.fit.rightPeg = dl::Vec3{0.2f, 0.08f, -0.12f} - pivot;
  riderBuild.fit.leftGrip = {-0.3f, 0.0f, -0.03f};
  riderBuild.fit.rightGrip = {0.3f, 0.0f, -0.03f};
  riderBuild.suit = where.riderMaterial;
  riderBuild.look = where.riderLook;
  riderBuild.bikeLayer = tuning.frame.layer;
  bike.bikeSetting.bikerMan = buildRider(e, bike, *nodes.body, *nodes.handlebar, riderBuild);
}

// The rear axle rides on the body; the front one on the handlebar, so it turns with the
// steering about the raked head axis and its suspension runs along the fork.
void buildWheels(dl::Engine& e, BikeControl& bike, const BikeTuning& tuning,
                 const BikePaints& paints, const BikeShape& shape, const BikeNodes& nodes) {
  const BikeModelSize size = modelSize(tuning);
  const BikeNodeLayout& layout = nodes.layout;
  ConnectWheel& w = bike.bikeWheels.wheels;
  dl::GameObject& handlebar = *nodes.handlebar;
  dl::GameObject& front =
      wheel(e, "Front", handlebar, layout.frontAxleInBar, glm::inverse(layout.barRotation), size,
            paints, w.wheelFront, w.AxleFront);
  buildSteeringModel(e, handlebar, front, layout.frontAxleInBar, size, paints, shape);
  dl::GameObject& back = wheel(e, "Back", *nodes.body, layout.rearAxleInBody, {1, 0, 0, 0}, size,
                               paints, w.wheelBack, w.AxleBack);
  buildSwingarmModel(e, back, size, paints);
}

// The brake light glows on the tail and lights the ground just behind it, not a pool around
// the bike: the controller drives its intensity up to 8 when braking or standing.
void buildLightsAndExhaust(dl::Engine& e, BikeControl& bike, const BikeTuning& tuning,
                           const BikeShape& shape, const BikeNodes& nodes) {
  const float halfBase = tuning.frame.wheelBase * 0.5f;
  const dl::Vec3 pivot = nodes.pivot;
  dl::GameObject& tail =
      node(e, "BrakeLight", *nodes.body, dl::Vec3{0.0f, 0.72f, -halfBase - 0.25f} - pivot);
  auto& lamp = tail.addComponent<dl::Light>();
  lamp.type = dl::LightType::Point;
  lamp.color = {0.25f, 0.03f, 0.015f, 1.0f};
  lamp.intensity = 0.0f;
  lamp.range = 1.4f;
  bike.bikeLights.brakeLights = {lamp};

  // Both flames come out of the (first) silencer's end.
  const dl::Vec3 outlet = exhaustOutlet(modelSize(tuning), shape);
  bike.bikeParticles.shiftParticle1 = exhaust(e, "Exhaust1", *nodes.body, outlet - pivot);
  bike.bikeParticles.shiftParticle2 =
      exhaust(e, "Exhaust2", *nodes.body, outlet + dl::Vec3{0.0f, -0.015f, -0.02f} - pivot);
  // The second pipe's flame burns orange round the first one's blue core.
  bike.bikeParticles.shiftParticle2->startColor = {1.0f, 0.62f, 0.2f, 0.9f};
  bike.bikeParticles.shiftParticle2->startSize = 0.6f;
  addBoostFlame(e, *bike.bikeParticles.shiftParticle1);

  // Template of the per-wheel dust and smoke: never shown itself.
  dl::GameObject& dust = node(e, "SurfaceEffectTemplate", *nodes.root, {0.0f, 0.0f, 0.0f});
  auto& puff = dust.addComponent<dl::ParticleEmitter>();
  puff.emissionEnabled = false;
  puff.rate = 40.0f;
  puff.startSpeed = 1.5f;
  puff.spread = 0.6f;
  puff.lifetime = 0.8f;
  puff.startSize = 0.25f;
  puff.endSize = 1.0f;
  dust.setActive(false);
  bike.bikeParticles.brakeParticleTemplate = dust;
}

void buildEngineSounds(dl::Engine& e, BikeControl& bike, dl::GameObject& root) {
  const BikeEngineSounds sounds = bikeEngineSounds();
  BikeSounds& s = bike.bikeSounds;
  s.IdleEngine = channel(e, "IdleEngine", root, sounds.idle, true, 0.3f);
  s.LowEngine = channel(e, "LowEngine", root, sounds.low, true, 0.0f);
  s.HighEngine = channel(e, "HighEngine", root, sounds.high, true, 0.0f);
  s.lowCrash = channel(e, "lowCrash", root, sounds.crash, false, 1.0f);
  s.nitro = channel(e, "nitro", root, sounds.nitro, true, 0.0f);
  s.switchGear = channel(e, "switchGear", root, sounds.gear, false, 0.6f);
  s.IdleEngine->playOnAwake = s.LowEngine->playOnAwake = s.HighEngine->playOnAwake = true;
  // The world around the engine: tyres, wind, landings, a crashed bike's scrape.
  auto& world = root.addComponent<BikeRideSounds>();
  world.rolling = channel(e, "Rolling", root, nullptr, true, 0.0f);
  world.wind = channel(e, "Wind", root, sounds.wind, true, 0.0f);
  world.landing = channel(e, "Landing", root, sounds.landing, false, 1.0f);
  world.scrape = channel(e, "Scrape", root, sounds.scrape, true, 0.0f);
  world.wind->playOnAwake = world.scrape->playOnAwake = true;
  // Until the bike first moves the low layer hums along with the idle, at its note.
  s.LowEngine->pitch = s.HighEngine->pitch =
      EngineNote::kIdleHz / float(game::sounds::kLayerFirings);
}

// Speed lines, the fixed camera viewpoints and the bike's own gauges.
void buildViewsAndGauges(dl::Engine& e, BikeControl& bike, const BikeTuning& tuning,
                         const BikeNodes& nodes) {
  const float halfBase = tuning.frame.wheelBase * 0.5f;
  dl::GameObject& root = *nodes.root;
  dl::GameObject& lines = node(e, "SpeedEffect", root, {0.0f, 1.0f, 1.5f});
  addSpeedLines(e, lines);
  lines.setActive(false);
  bike.SpeedEffect = lines;

  // Fixed camera viewpoints: over the rider's shoulder and beside the front wheel.
  dl::GameObject& helmet = node(e, "ViewHelmet", root, {0.0f, 2.0f, 0.3f}, dl::Euler(10, 0, 0));
  dl::GameObject& side =
      node(e, "ViewSide", root, {1.6f, 0.6f, halfBase + 0.4f}, dl::Euler(5, 225, 0));
  helmet.addComponent<GizmoObject>().GSize = 0.1f;
  side.addComponent<GizmoObject>().GSize = 0.1f;
  bike.bikeSetting.cameraSwitchView = {helmet, side};

  // The bike's own gauges, mirrored from the screen dashboard by the follow camera.
  dl::GameObject& dash = node(e, "Dash", *nodes.handlebar, {0.0f, 0.08f, 0.0f});
  bike.speedometers.tachometerNeedle =
      node(e, "Needle", dash, {0.0f, 0.0f, 0.0f}).addComponent<dl::Image>();
  bike.speedometers.barShiftGUI =
      node(e, "ShiftBar", dash, {0.0f, -0.03f, 0.0f}).addComponent<dl::Image>();
  bike.speedometers.speedText =
      node(e, "SpeedFigure", dash, {0.0f, 0.02f, 0.0f}).addComponent<dl::Text>();
  bike.speedometers.GearText =
      node(e, "GearFigure", dash, {0.04f, 0.02f, 0.0f}).addComponent<dl::Text>();
}

}  // namespace

std::vector<HitGround> standardSurfaces() {
  const BikeSurfaceSounds sounds = bikeSurfaceSounds();
  HitGround street;
  street.tag = "street";
  street.grounded = false;  // no dust off tarmac, only skid smoke
  street.brakeSound = sounds.skidStreet;
  street.groundSound = sounds.rollStreet;
  street.brakeColor = {0.85f, 0.85f, 0.85f, 0.8f};
  HitGround dirt;
  dirt.tag = "dirt";
  dirt.grounded = true;
  dirt.brakeSound = sounds.skidDirt;
  dirt.groundSound = sounds.rollDirt;
  dirt.brakeColor = {0.55f, 0.4f, 0.25f, 0.9f};
  HitGround grass;
  grass.tag = "grass";
  grass.grounded = true;
  grass.brakeSound = sounds.skidDirt;
  grass.groundSound = sounds.rollGrass;
  grass.brakeColor = {0.35f, 0.55f, 0.2f, 0.8f};
  // Off the line the field holds the tyres back: the bike loses speed in seconds and cannot
  // keep its pace there even at full throttle, so cutting across it does not pay.
  grass.rollingDrag = 0.2f;
  return {street, dirt, grass};
}

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Revs of the top gear at the bike's top speed: just past the engine's best, where its pull
// falls away steeply, so the air holds the bike there whatever its power.
constexpr float kTopGearRpm = 2900.0f;
// First gear runs out (at the up-shift revs) at this speed, in speed units.
constexpr float kFirstGearTop = 38.0f;

// Engine revs per m/s of road speed with a 1:1 gear.
float rpmPerMetrePerSecond(float wheelRadius) {
  return 60.0f / (kTwoPi * wheelRadius);
}

}  // namespace

std::vector<float> gearsFor(float topSpeed, float wheelRadius, float shiftUpRPM, float reverse,
                            int forwardGears) {
  const float perMs = rpmPerMetrePerSecond(wheelRadius);
  const float first = shiftUpRPM / (kFirstGearTop / BikeControl::kSpeedFactor * perMs);
  const float top = kTopGearRpm / (topSpeed / BikeControl::kSpeedFactor * perMs);
  std::vector<float> gears{reverse};
  // Evenly spaced in ratio, so every up-shift drops the revs by the same share.
  const float step =
      forwardGears > 1 ? std::pow(top / first, 1.0f / static_cast<float>(forwardGears - 1)) : 1.0f;
  float g = first;
  for (int i = 0; i < forwardGears; ++i, g *= step)
    gears.push_back(g);
  return gears;
}

BikeTuning arcadeBikeTuning() {
  BikeTuning t;
  t.setting.hitGround = standardSurfaces();
  t.frame.mass = 200.0f;   // kg, a 120 kg bike and its rider
  t.wheel.Weight = 12.0f;  // kg, a spoked wheel with its tyre: 0.54 kg m² of spin inertia
  // Springs for 100 kg per wheel: about 3 Hz about the rest point, damped just short of
  // critical so a landing settles at once without a second bounce.
  t.setting.springs = 25000.0f;  // N/m
  t.setting.dampers = 2800.0f;   // N s/m
  // A sticky arcade tyre (a road tyre is about 1): enough to turn hard at speed.
  t.setting.stiffness = 2.5f;
  // The engine: its pull peaks at 1750 .. 2250 rpm; the gears (gearsFor) spread from a first
  // gear that runs out near 38 to a top gear at 2900 rpm at speed 160, where the engine's pull
  // meets the air's drag. The tyres cap what the engine and the steering may ask of them.
  t.setting.bikePower = 400.0f;   // N m at the crank
  t.setting.shiftPower = 480.0f;  // N m at the crank while boosting
  t.setting.boostPush = 3.0f;     // m/s²: the boost is felt in every gear, not only the tall ones
  t.setting.dragArea = 0.5f;      // m², a rider sitting up on a dirt bike
  t.wheel.RollingResistance = 0.015f;  // knobbly tyres on hard ground
  t.setting.brakePower = 450.0f;       // N m per wheel: about 1 g, short of locking the tyres
  t.setting.tractionGrip = 0.9f;
  t.setting.cornerGrip = 0.9f;
  t.wheel.SpinDamping = 0.1f;           // N m s: a little rolling drag
  t.setting.engineBrakeTorque = 26.0f;  // N m at the crank: about 1.5 m/s² of engine braking
  // Shift up while the engine still pulls (its torque peaks at 1750 .. 2250 rpm and is down to
  // a half by 3250), and a taller top gear for the top speed.
  t.setting.shiftUpRPM = 3200.0f;  // rpm
  t.setting.gears = gearsFor(160.0f, t.wheel.Radius, t.setting.shiftUpRPM, -10.0f, 5);
  t.setting.LimitForwardSpeed = 160.0f * 1.12f;  // the boost stops here
  t.setting.LimitBackwardSpeed = 20.0f;          // reverse is for backing out, not for riding
  t.setting.kickDownRPM = 2000.0f;               // rpm
  t.setting.fastSteerRate = 0.025f;              // keyboard steering per step at speed 150
  t.setting.fastSteerKey = 0.4f;                 // of the bar for a held key at speed 150
  // A little extra pull in the air keeps jumps short enough for the levels' landings.
  t.setting.airPull = 9.81f;  // m/s², one more g
  t.setting.airAlign = 6.0f;  // 1/s²: the nose meets the line of flight in about a second
  return t;
}

BikeControl& buildBike(dl::Engine& engine, const BikeTuning& tuning, const BikeBuild& where) {
  BikeControl* control = nullptr;
  engine.build([&](dl::Engine& e) {
    BikeNodes nodes;
    BikeControl& bike = buildChassis(e, tuning, where, nodes);
    control = &bike;
    const BikePaints paints = bikePaints(where.bodyMaterial, where.look);
    const BikeShape shape = where.look ? bikeShape(*where.look) : BikeShape{};
    buildBodyAndBars(e, bike, tuning, paints, shape, nodes);
    seatRider(e, bike, tuning, where, nodes);
    buildWheels(e, bike, tuning, paints, shape, nodes);
    buildLightsAndExhaust(e, bike, tuning, shape, nodes);
    buildPoliceLightBar(e, *nodes.root, *nodes.body, nodes.pivot, -tuning.frame.wheelBase * 0.5f);
    buildEngineSounds(e, bike, *nodes.root);
    buildViewsAndGauges(e, bike, tuning, nodes);
    addContactShadow(e.createObject("BikeShadow"), bike, ~(1u << tuning.frame.layer));
    addCrashBurst(e.createObject("CrashBurst"), bike);
  });
  return *control;
}

}  // namespace game
