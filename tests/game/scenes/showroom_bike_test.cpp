// The showroom shows the bike the player will ride: the ride's own model, in each garage bike's
// colours and parts.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/render/mesh.h"
#include "game/garage/garage_file.h"
#include "game/scenes/bike_builder.h"
#include "game/scenes/showroom.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

// The parts a look decides, by name: their colour, their stretch and their mesh.
struct Part {
  dl::Color color;
  dl::Vec3 scale;
  const dl::Mesh* mesh;
};
using Parts = std::map<std::string, Part>;

const char* const kLookParts[] = {"Tank",     "Seat",      "RearFender",  "FrontFender",
                                  "Silencer", "SilencerL", "SilencerCap", "SilencerCapL",
                                  "FrameTop", "Rim"};

Parts lookParts(dl::GameObject& root) {
  Parts parts;
  std::function<void(dl::Transform&)> visit = [&](dl::Transform& t) {
    for (const char* name : kLookParts)
      if (t.gameObject().name() == name)
        if (auto* r = t.gameObject().getComponent<dl::MeshRenderer>())
          parts.emplace(name, Part{r->material->color, t.localScale(), r->mesh.get()});
    for (dl::Transform* child : t.children())
      visit(*child);
  };
  visit(root.transform());
  return parts;
}

struct ShowroomBike : dl::test::EngineFixture {};

TEST_F(ShowroomBike, EveryGarageBikeLooksInTheShowroomAsItDoesInTheRide) {
  const Garage garage = loadGarageOrFallback(defaultGarageFile());
  ASSERT_GE(garage.bikes.size(), 3u);
  bool sawTwin = false, sawRound = false, sawLong = false;
  for (size_t i = 0; i < garage.bikes.size(); ++i) {
    const BikeLook& look = garage.bikes[i].look;
    SCOPED_TRACE(garage.bikes[i].name);
    dl::GameObject* shown = nullptr;
    build([&](dl::Engine& e) { shown = &buildBikeModel(e, look, "Shown", nullptr); });
    BikeBuild where;
    where.look = &look;
    // The ride paints the body with its own texture; the showroom in the look's paint colour.
    where.bodyMaterial = std::make_shared<dl::Material>();
    where.bodyMaterial->color = look.paint;
    BikeControl& ridden = buildBike(engine, arcadeBikeTuning(), where);

    const Parts inShowroom = lookParts(*shown), inRide = lookParts(ridden.gameObject());
    ASSERT_EQ(inShowroom.size(), inRide.size());
    for (const auto& [name, part] : inRide) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(inShowroom.count(name));
      const Part& other = inShowroom.at(name);
      EXPECT_EQ(part.mesh, other.mesh);
      EXPECT_EQ(part.scale, other.scale);
      EXPECT_EQ(part.color.r, other.color.r);
      EXPECT_EQ(part.color.g, other.color.g);
      EXPECT_EQ(part.color.b, other.color.b);
    }
    // The look's own choices show.
    EXPECT_EQ(inRide.at("Rim").color.g, look.rims.g);
    EXPECT_EQ(inRide.at("Seat").color.r, look.seat.r);
    EXPECT_EQ(inRide.at("FrameTop").color.b, look.frame.b);
    EXPECT_EQ(inRide.count("SilencerL"), look.exhaust == "twin" ? 1u : 0u);
    EXPECT_EQ(inRide.at("RearFender").scale.z > 0.6f, look.fenders == "long");
    sawTwin = sawTwin || look.exhaust == "twin";
    sawRound = sawRound || look.tank == "round";
    sawLong = sawLong || look.fenders == "long";
    destroy(*shown);
    destroy(ridden.gameObject());
    step(0.02f);
  }
  EXPECT_TRUE(sawTwin && sawRound && sawLong);  // the garage shows every choice somewhere
}

TEST_F(ShowroomBike, TankShapesDiffer) {
  BikeLook round, slim, block;
  round.tank = "round";
  slim.tank = "slim";
  block.tank = "block";
  Parts r, s, b;
  build([&](dl::Engine& e) {
    r = lookParts(buildBikeModel(e, round, "Round", nullptr));
    s = lookParts(buildBikeModel(e, slim, "Slim", nullptr));
    b = lookParts(buildBikeModel(e, block, "Block", nullptr));
  });
  EXPECT_NE(r.at("Tank").mesh, b.at("Tank").mesh);  // a rounded tank, not a box
  EXPECT_EQ(s.at("Tank").mesh, b.at("Tank").mesh);
  EXPECT_LT(s.at("Tank").scale.x, b.at("Tank").scale.x);  // narrower
  EXPECT_GT(s.at("Tank").scale.z, b.at("Tank").scale.z);  // and longer
}

}  // namespace
}  // namespace game
