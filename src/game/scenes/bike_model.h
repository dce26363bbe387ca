#pragma once
// The bike's look: frame tubes, tank, seat, fenders, number plates, engine, exhaust, a fork whose
// lower legs ride with the front axle (so its travel shows), and spoked wheels with knobbly
// tyres. Meshes only: the nodes that move (body, handlebar, axles, wheels) are made by the bike
// builder and handed in; every part here follows its node. The showroom stands the same model on
// fixed nodes, so the bike a player picks is the bike he rides.
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/garage/garage.h"

namespace dl {
class Engine;
}

namespace game {

struct BikePaints {
  dl::MaterialPtr body;  // the bike's look: tank, fenders, plates' surround
  dl::MaterialPtr dark;  // frame, engine, swingarm
  dl::MaterialPtr seat;
  dl::MaterialPtr chrome;  // fork tubes, spokes, exhaust
  dl::MaterialPtr rims;
  dl::MaterialPtr plate;   // number plates
  dl::MaterialPtr rubber;  // tyres
};
// The shared materials around the bike's own paint (null: the builder's orange); with a look, the
// frame, seat and rims take its colours.
BikePaints bikePaints(const dl::MaterialPtr& body, const BikeLook* look = nullptr);

// The parts whose shape a garage bike chooses. The defaults are the standard bike's.
enum class TankShape { Round, Slim, Block };
enum class ExhaustRoute { Low, High, Twin };
struct BikeShape {
  TankShape tank = TankShape::Block;
  ExhaustRoute exhaust = ExhaustRoute::High;
  bool longFenders = false;
};
BikeShape bikeShape(const BikeLook& look);

// Where the parts go, in the bike's frame (metres; axles at y 0, z ±wheelBase/2).
struct BikeModelSize {
  float wheelBase = 1.4f;    // m
  float wheelRadius = 0.3f;  // m
  float wheelWidth = 0.12f;  // m
};

// Where the nodes that move sit: the body pivots under the rear tyre, the handlebar on the head
// tube (raked back), the front axle in the bar's frame and the rear one in the body's.
struct BikeNodeLayout {
  dl::Vec3 pivot{0};                 // the body node, in the bike's frame
  dl::Vec3 barInBody{0};             // the handlebar node, in the body's frame
  dl::Quat barRotation{1, 0, 0, 0};  // as given to the node (which normalises it)
  dl::Vec3 frontAxleInBar{0};        // turned back upright by the bar's inverse rotation
  dl::Vec3 rearAxleInBody{0};
};
BikeNodeLayout bikeNodeLayout(const BikeModelSize& size);

// Where the (first) silencer ends, in the bike's frame: the boost flame comes out there.
dl::Vec3 exhaustOutlet(const BikeModelSize& size, const BikeShape& shape);

// A part: a mesh on a new child node of `parent` at `at` (parent's frame), stretched by `scale`.
dl::GameObject& bikePart(dl::Engine& e, const std::string& name, dl::GameObject& parent,
                         const dl::Vec3& at, const dl::Quat& rotation, dl::MeshPtr mesh,
                         dl::MaterialPtr material, const dl::Vec3& scale = dl::Vec3(1));
// A box of `extent` as a part: every box of every bike is one shared unit box, stretched, so
// the boxes of one paint draw in one instanced call.
dl::GameObject& bikeBox(dl::Engine& e, const std::string& name, dl::GameObject& parent,
                        const dl::Vec3& at, const dl::Quat& rotation, const dl::Vec3& extent,
                        dl::MaterialPtr material);
// A round tube from `a` to `b` in `parent`'s frame (a shared unit cylinder, stretched).
dl::GameObject& bikeTube(dl::Engine& e, const std::string& name, dl::GameObject& parent,
                         const dl::Vec3& a, const dl::Vec3& b, float radius,
                         dl::MaterialPtr material);

// The parts fixed to the body: `toBody` is the body node's position in the bike's frame.
void buildBodyModel(dl::Engine& e, dl::GameObject& body, const dl::Vec3& bodyInBike,
                    const BikeModelSize& size, const BikePaints& paints,
                    const BikeShape& shape = {});
// The parts that steer: bar, number plate, front fender and the fork's upper tubes (on the
// handlebar), the fork's lower legs (on the front axle, `axleInBar` in the bar's frame).
void buildSteeringModel(dl::Engine& e, dl::GameObject& handlebar, dl::GameObject& frontAxle,
                        const dl::Vec3& axleInBar, const BikeModelSize& size,
                        const BikePaints& paints, const BikeShape& shape = {});
// The rear swingarm, on the rear axle so it rides with the suspension.
void buildSwingarmModel(dl::Engine& e, dl::GameObject& rearAxle, const BikeModelSize& size,
                        const BikePaints& paints);
// Tyre, rim, spokes and hub on a wheel node that spins about its x axis.
void buildWheelModel(dl::Engine& e, dl::GameObject& wheel, const BikeModelSize& size,
                     const BikePaints& paints);

// A whole bike standing still on its wheels (no physics), its axles at y = wheelRadius above
// `parent`'s origin: the showroom's.
dl::GameObject& buildStandingBikeModel(dl::Engine& e, const std::string& name,
                                       dl::Transform* parent, const BikeModelSize& size,
                                       const BikePaints& paints, const BikeShape& shape);

}  // namespace game
