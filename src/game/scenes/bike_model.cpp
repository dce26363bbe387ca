#include "game/scenes/bike_model.h"

#include <glm/gtx/quaternion.hpp>
#include <map>
#include <mutex>

#include "engine/core/engine_services.h"
#include "engine/math/rotation.h"
#include "engine/render/primitives.h"

namespace game {
namespace {

dl::MaterialPtr paint(const std::string& name, const dl::Color& color) {
  auto m = std::make_shared<dl::Material>();
  m->name = name;
  m->color = color;
  return m;
}

// Shapes shared by every bike part of their kind: texture coordinates of a box face or a
// cylinder do not depend on its size, and the lit shader turns normals right under any scale.
const dl::MeshPtr& unitBox() {
  static const dl::MeshPtr box = dl::makeBox(dl::Vec3(1));
  return box;
}

// Diameter 1.
const dl::MeshPtr& unitSphere() {
  static const dl::MeshPtr sphere = dl::makeSphere(0.5f, 16, 10);
  return sphere;
}

// Radius 0.5, height 1.
const dl::MeshPtr& unitCylinder(int segments) {
  static std::mutex lock;
  static std::map<int, dl::MeshPtr> made;
  std::lock_guard<std::mutex> hold(lock);
  dl::MeshPtr& m = made[segments];
  if (!m) m = dl::makeCylinder(0.5f, 1.0f, segments);
  return m;
}

dl::GameObject& bikeCylinder(dl::Engine& e, const std::string& name, dl::GameObject& parent,
                             const dl::Vec3& at, const dl::Quat& rotation, float radius,
                             float height, int segments, dl::MaterialPtr material) {
  return bikePart(e, name, parent, at, rotation, unitCylinder(segments), std::move(material),
                  {2 * radius, height, 2 * radius});
}

}  // namespace

BikePaints bikePaints(const dl::MaterialPtr& body, const BikeLook* look) {
  BikePaints p;
  p.body =
      body ? body : paint("BikeBody", look ? look->paint : dl::Color{0.9f, 0.35f, 0.05f, 1.0f});
  p.dark = paint("BikeDark", look ? look->frame : dl::Color{0.08f, 0.08f, 0.09f, 1.0f});
  p.seat = look ? paint("BikeSeat", look->seat) : p.dark;
  p.chrome = paint("BikeChrome", {0.7f, 0.72f, 0.75f, 1.0f});
  p.rims = look ? paint("BikeRims", look->rims) : p.chrome;
  p.plate = paint("BikePlate", {0.93f, 0.93f, 0.9f, 1.0f});
  p.rubber = paint("BikeRubber", {0.05f, 0.05f, 0.05f, 1.0f});
  return p;
}

BikeShape bikeShape(const BikeLook& look) {
  BikeShape s;
  s.tank = look.tank == "round"  ? TankShape::Round
           : look.tank == "slim" ? TankShape::Slim
                                 : TankShape::Block;
  s.exhaust = look.exhaust == "low"    ? ExhaustRoute::Low
              : look.exhaust == "twin" ? ExhaustRoute::Twin
                                       : ExhaustRoute::High;
  s.longFenders = look.fenders == "long";
  return s;
}

namespace {

// The front axle in the handlebar's frame. The ride's physics depends on these bits to the last
// digit, so the bar's rotation is taken as its node holds it: normalised once.
dl::Vec3 frontAxleInBar(const BikeModelSize& size, const dl::Vec3& barInBike,
                        const dl::Quat& barRotation) {
  return glm::inverse(barRotation) * (dl::Vec3{0.0f, 0.0f, size.wheelBase * 0.5f} - barInBike);
}

}  // namespace

BikeNodeLayout bikeNodeLayout(const BikeModelSize& size) {
  const float half = size.wheelBase * 0.5f;
  BikeNodeLayout l;
  l.pivot = {0.0f, -size.wheelRadius, -half};
  l.barInBody = dl::Vec3{0.0f, 1.0f, half - 0.3f} - l.pivot;
  l.barRotation = dl::Euler(-20, 0, 0);
  l.frontAxleInBar = frontAxleInBar(size, l.pivot + l.barInBody, glm::normalize(l.barRotation));
  l.rearAxleInBody = dl::Vec3{0.0f, 0.0f, -half} - l.pivot;
  return l;
}

namespace {

// The silencer's route on the right side (x < 0): from the bend under the cylinder to its end.
struct PipeRoute {
  dl::Vec3 mid, end;
};
PipeRoute pipeRoute(ExhaustRoute route) {
  if (route == ExhaustRoute::Low) return {{-0.16f, 0.3f, -0.2f}, {-0.16f, 0.4f, -0.72f}};
  return {{-0.16f, 0.42f, -0.2f}, {-0.15f, 0.6f, -0.72f}};
}
constexpr dl::Vec3 kCapLength{0.0f, 0.015f, -0.04f};

}  // namespace

dl::Vec3 exhaustOutlet(const BikeModelSize& size, const BikeShape& shape) {
  (void)size;  // the pipes are laid out for the standard wheelbase
  return pipeRoute(shape.exhaust).end + kCapLength + dl::Vec3{0.0f, 0.0f, -0.02f};
}

dl::GameObject& bikePart(dl::Engine& e, const std::string& name, dl::GameObject& parent,
                         const dl::Vec3& at, const dl::Quat& rotation, dl::MeshPtr mesh,
                         dl::MaterialPtr material, const dl::Vec3& scale) {
  dl::GameObject& o = createObject(e, name, &parent.transform());
  o.transform().setLocalPosition(at);
  o.transform().setLocalRotation(rotation);
  if (scale != dl::Vec3(1)) o.transform().setLocalScale(scale);
  o.setLayer(parent.layer());
  auto& r = o.addComponent<dl::MeshRenderer>();
  r.mesh = std::move(mesh);
  r.material = std::move(material);
  return o;
}

dl::GameObject& bikeBox(dl::Engine& e, const std::string& name, dl::GameObject& parent,
                        const dl::Vec3& at, const dl::Quat& rotation, const dl::Vec3& extent,
                        dl::MaterialPtr material) {
  return bikePart(e, name, parent, at, rotation, unitBox(), std::move(material), extent);
}

dl::GameObject& bikeTube(dl::Engine& e, const std::string& name, dl::GameObject& parent,
                         const dl::Vec3& a, const dl::Vec3& b, float radius,
                         dl::MaterialPtr material) {
  // A cylinder stands along y: turn y onto the tube's direction.
  const dl::Vec3 along = b - a;
  const float length = glm::length(along);
  const dl::Quat turn = glm::rotation(dl::Vec3(0, 1, 0), along / std::max(length, 1e-4f));
  return bikeCylinder(e, name, parent, (a + b) * 0.5f, turn, radius, length, 8,
                      std::move(material));
}

void buildBodyModel(dl::Engine& e, dl::GameObject& body, const dl::Vec3& bodyInBike,
                    const BikeModelSize& size, const BikePaints& paints, const BikeShape& shape) {
  const float half = size.wheelBase * 0.5f;
  auto at = [&](const dl::Vec3& inBike) { return inBike - bodyInBike; };
  auto part = [&](const std::string& name, const dl::Vec3& inBike, const dl::Vec3& extent,
                  const dl::MaterialPtr& m, const dl::Quat& rotation = {1, 0, 0, 0}) {
    bikeBox(e, name, body, at(inBike), rotation, extent, m);
  };
  auto tube = [&](const std::string& name, const dl::Vec3& a, const dl::Vec3& b, float radius,
                  const dl::MaterialPtr& m) { bikeTube(e, name, body, at(a), at(b), radius, m); };

  // Frame: the head tube, a top tube to the seat, the down tube round the engine, and the rear
  // loop under the seat.
  const dl::Vec3 head{0.0f, 0.88f, half - 0.35f}, seatNose{0.0f, 0.72f, -0.15f};
  tube("FrameTop", head, seatNose, 0.03f, paints.dark);
  tube("FrameDown", head + dl::Vec3(0, -0.08f, 0), {0.0f, 0.2f, 0.12f}, 0.035f, paints.dark);
  tube("FrameCradle", {0.0f, 0.2f, 0.12f}, {0.0f, 0.2f, -0.2f}, 0.03f, paints.dark);
  tube("FrameRear", {0.0f, 0.2f, -0.2f}, {0.0f, 0.7f, -0.55f}, 0.025f, paints.dark);
  tube("FrameSubL", {0.1f, 0.7f, -0.15f}, {0.08f, 0.66f, -0.65f}, 0.018f, paints.dark);
  tube("FrameSubR", {-0.1f, 0.7f, -0.15f}, {-0.08f, 0.66f, -0.65f}, 0.018f, paints.dark);

  // Engine: cylinder block over the crankcase, between the frame's tubes.
  part("Crankcase", {0.0f, 0.3f, -0.02f}, {0.24f, 0.22f, 0.34f}, paints.dark);
  part("Cylinder", {0.0f, 0.5f, 0.05f}, {0.18f, 0.2f, 0.16f}, paints.chrome,
       dl::Euler(-15.0f, 0.0f, 0.0f));
  part("CylinderHead", {0.0f, 0.62f, 0.09f}, {0.2f, 0.06f, 0.18f}, paints.dark,
       dl::Euler(-15.0f, 0.0f, 0.0f));

  // Tank and its shrouds in the bike's paint; the seat runs from the tank to the tail.
  float shroud = 0.16f;
  switch (shape.tank) {
    case TankShape::Block:
      part("Tank", {0.0f, 0.8f, 0.12f}, {0.3f, 0.18f, 0.42f}, paints.body, dl::Euler(8, 0, 0));
      break;
    case TankShape::Slim:
      part("Tank", {0.0f, 0.8f, 0.1f}, {0.22f, 0.15f, 0.5f}, paints.body, dl::Euler(6, 0, 0));
      shroud = 0.13f;
      break;
    case TankShape::Round:
      bikePart(e, "Tank", body, at({0.0f, 0.82f, 0.12f}), dl::Euler(8, 0, 0), unitSphere(),
               paints.body, {0.34f, 0.24f, 0.46f});
      break;
  }
  part("ShroudL", {shroud, 0.7f, 0.22f}, {0.03f, 0.2f, 0.3f}, paints.body, dl::Euler(8, 8, 0));
  part("ShroudR", {-shroud, 0.7f, 0.22f}, {0.03f, 0.2f, 0.3f}, paints.body, dl::Euler(8, -8, 0));
  part("Seat", {0.0f, 0.8f, -0.35f}, {0.22f, 0.07f, 0.65f}, paints.seat, dl::Euler(3, 0, 0));

  // Rear fender sweeping up behind the seat, side number plates under it.
  const float rearFender = shape.longFenders ? 0.7f : 0.55f;
  part("RearFender", {0.0f, 0.72f, -half + 0.02f - (rearFender - 0.55f) * 0.5f},
       {0.18f, 0.025f, rearFender}, paints.body, dl::Euler(-14, 0, 0));
  for (float side : {1.0f, -1.0f}) {
    const std::string s = side > 0 ? "L" : "R";
    part("SidePlate" + s, {side * 0.13f, 0.58f, -0.45f}, {0.02f, 0.2f, 0.32f}, paints.plate);
    part("SidePlateRim" + s, {side * 0.125f, 0.58f, -0.45f}, {0.02f, 0.23f, 0.35f}, paints.body);
    // Foot pegs, where the rider's boots rest.
    part("Peg" + s, {side * 0.2f, 0.08f, -0.12f}, {0.1f, 0.025f, 0.04f}, paints.chrome);
  }

  // Exhaust: the header pipe leaves the cylinder forward, curls down the right side and runs
  // back into the silencer, high under the seat or low by the swingarm; a twin has a mirror
  // image on the left.
  const PipeRoute route = pipeRoute(shape.exhaust);
  const int pipes = shape.exhaust == ExhaustRoute::Twin ? 2 : 1;
  for (int k = 0; k < pipes; ++k) {
    const float side = k == 0 ? 1.0f : -1.0f;
    const std::string s = k == 0 ? "" : "L";
    auto x = [side](dl::Vec3 v) {
      v.x *= side;
      return v;
    };
    const dl::Vec3 port{-0.05f, 0.5f, 0.16f}, bend{-0.14f, 0.35f, 0.08f};
    tube("Header" + s, x(port), x(bend), 0.025f, paints.chrome);
    tube("HeaderRun" + s, x(bend), x(route.mid), 0.025f, paints.chrome);
    tube("Silencer" + s, x(route.mid + dl::Vec3(0, 0.02f, -0.05f)), x(route.end), 0.05f,
         paints.chrome);
    tube("SilencerCap" + s, x(route.end), x(route.end + kCapLength), 0.04f, paints.dark);
  }
}

void buildSteeringModel(dl::Engine& e, dl::GameObject& handlebar, dl::GameObject& frontAxle,
                        const dl::Vec3& axleInBar, const BikeModelSize& size,
                        const BikePaints& paints, const BikeShape& shape) {
  // The handlebar itself and its grips.
  bikeTube(e, "Bar", handlebar, {-0.36f, 0.0f, -0.03f}, {0.36f, 0.0f, -0.03f}, 0.02f,
           paints.chrome);
  for (float side : {1.0f, -1.0f})
    bikeTube(e, side > 0 ? "GripBarL" : "GripBarR", handlebar, {side * 0.26f, 0, -0.03f},
             {side * 0.37f, 0, -0.03f}, 0.028f, paints.dark);
  // The number plate on the front, leaning back with the bars.
  bikeBox(e, "FrontPlate", handlebar, {0.0f, -0.04f, 0.1f}, dl::Euler(-8, 0, 0),
          {0.26f, 0.24f, 0.02f}, paints.plate);
  bikeBox(e, "FrontPlateRim", handlebar, {0.0f, -0.04f, 0.095f}, dl::Euler(-8, 0, 0),
          {0.29f, 0.27f, 0.02f}, paints.body);

  // Fork: the upper tubes hang from the clamps; the lower legs sit on the axle and slide over
  // them as the suspension works.
  const float length = glm::length(axleInBar);
  const dl::Vec3 down = axleInBar / std::max(length, 1e-4f);
  for (float side : {1.0f, -1.0f}) {
    const dl::Vec3 x{side * 0.1f, 0.0f, 0.0f};
    bikeTube(e, side > 0 ? "ForkTubeL" : "ForkTubeR", handlebar, x - down * 0.05f,
             x + down * (length * 0.7f), 0.024f, paints.chrome);
  }
  // In the axle's own frame, the way up the fork.
  const dl::Quat axleInBarRotation = frontAxle.transform().localRotation();
  const dl::Vec3 upLocal = glm::inverse(axleInBarRotation) * -down;
  for (float side : {1.0f, -1.0f}) {
    const dl::Vec3 x{side * 0.1f, 0.0f, 0.0f};
    bikeTube(e, side > 0 ? "ForkLegL" : "ForkLegR", frontAxle, x, x + upLocal * 0.36f, 0.034f,
             paints.dark);
  }
  // The front fender over the tyre, on the lower clamp.
  bikeBox(e, "FrontFender", handlebar, axleInBar - down * (size.wheelRadius + 0.14f),
          dl::Euler(8, 0, 0), {0.16f, 0.025f, shape.longFenders ? 0.64f : 0.5f}, paints.body);
}

void buildSwingarmModel(dl::Engine& e, dl::GameObject& rearAxle, const BikeModelSize& size,
                        const BikePaints& paints) {
  // Forward from the axle to the pivot behind the engine (about 0.25 m up, 0.5 m ahead).
  (void)size;
  for (float side : {1.0f, -1.0f})
    bikeTube(e, side > 0 ? "SwingarmL" : "SwingarmR", rearAxle, {side * 0.09f, 0, 0},
             {side * 0.08f, 0.25f, 0.52f}, 0.025f, paints.dark);
  // The shock: its rod rides on the swing arm and slides into its body, which hangs from the
  // frame where the axle rests, so a landing is seen to squeeze it.
  bikeTube(e, "ShockRod", rearAxle, {0.0f, 0.12f, 0.3f}, {0.0f, 0.46f, 0.38f}, 0.016f,
           paints.chrome);
  if (dl::Transform* frame = rearAxle.transform().parent()) {
    const dl::Vec3 at = rearAxle.transform().localPosition();
    const dl::Quat turn = rearAxle.transform().localRotation();
    bikeTube(e, "Shock", frame->gameObject(), at + turn * dl::Vec3{0.0f, 0.34f, 0.35f},
             at + turn * dl::Vec3{0.0f, 0.62f, 0.42f}, 0.03f, paints.body);
  }
}

void buildWheelModel(dl::Engine& e, dl::GameObject& wheel, const BikeModelSize& size,
                     const BikePaints& paints) {
  const float r = size.wheelRadius, w = size.wheelWidth;
  constexpr int kBlocks = 20, kSpokes = 12;
  const float tread = 0.075f;  // m, depth of the tyre's section
  const float arc = 2.0f * 3.14159265f * r / kBlocks;
  // The tyre as a ring of tread blocks with a knob proud of every other one; with the rims and
  // every other box of the bike they share one mesh, so they draw as a few instanced calls.
  const dl::Vec3 block{w, tread, arc * 1.08f}, knob{w * 0.8f, 0.02f, arc * 0.45f};
  const dl::Vec3 rimPiece{w * 0.55f, 0.018f, arc * 0.95f};
  for (int k = 0; k < kBlocks; ++k) {
    const float degrees = 360.0f * float(k) / kBlocks;
    const dl::Quat turn = dl::Euler(degrees, 0.0f, 0.0f);
    const dl::Vec3 outward = turn * dl::Vec3(0, 1, 0);
    bikeBox(e, "Tread", wheel, outward * (r - tread * 0.5f), turn, block, paints.rubber);
    if (k % 2 == 0) bikeBox(e, "Knob", wheel, outward * (r + 0.008f), turn, knob, paints.rubber);
    bikeBox(e, "Rim", wheel, outward * (r - tread - 0.009f), turn, rimPiece, paints.rims);
  }
  // Spokes from the hub to the rim, crossing sides like a laced wheel.
  const float spokeLength = r - tread - 0.04f;
  for (int k = 0; k < kSpokes; ++k) {
    const float degrees = 360.0f * float(k) / kSpokes;
    const float side = k % 2 ? 0.025f : -0.025f;
    const dl::Quat turn = dl::Euler(degrees, 0.0f, 0.0f);
    bikeCylinder(e, "Spoke", wheel,
                 turn * dl::Vec3(0, spokeLength * 0.5f + 0.03f, 0) + dl::Vec3(side, 0, 0), turn,
                 0.004f, spokeLength, 4, paints.chrome);
  }
  bikeCylinder(e, "Hub", wheel, {0, 0, 0}, dl::Euler(0, 0, 90), 0.04f, w * 0.9f, 10, paints.chrome);
  bikeCylinder(e, "BrakeDisc", wheel, {w * 0.45f, 0, 0}, dl::Euler(0, 0, 90), 0.1f, 0.006f, 16,
               paints.chrome);
}

dl::GameObject& buildStandingBikeModel(dl::Engine& e, const std::string& name,
                                       dl::Transform* parent, const BikeModelSize& size,
                                       const BikePaints& paints, const BikeShape& shape) {
  const BikeNodeLayout l = bikeNodeLayout(size);
  dl::GameObject& root = createObject(e, name, parent);
  root.transform().setLocalPosition({0.0f, size.wheelRadius, 0.0f});
  auto node = [&](const std::string& n, dl::GameObject& p, const dl::Vec3& at,
                  const dl::Quat& rotation = {1, 0, 0, 0}) -> dl::GameObject& {
    dl::GameObject& o = createObject(e, n, &p.transform());
    o.transform().setLocalPosition(at);
    o.transform().setLocalRotation(rotation);
    o.setLayer(p.layer());
    return o;
  };
  dl::GameObject& body = node("Body", root, l.pivot);
  buildBodyModel(e, body, l.pivot, size, paints, shape);
  dl::GameObject& bar = node("Handlebar", body, l.barInBody, l.barRotation);
  dl::GameObject& front = node("AxleFront", bar, l.frontAxleInBar, glm::inverse(l.barRotation));
  buildWheelModel(e, node("WheelFront", front, dl::Vec3(0)), size, paints);
  buildSteeringModel(e, bar, front, l.frontAxleInBar, size, paints, shape);
  dl::GameObject& back = node("AxleBack", body, l.rearAxleInBody);
  buildWheelModel(e, node("WheelBack", back, dl::Vec3(0)), size, paints);
  buildSwingarmModel(e, back, size, paints);
  return root;
}

}  // namespace game
