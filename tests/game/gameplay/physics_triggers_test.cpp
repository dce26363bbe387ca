// Trigger volumes reached by the physics itself: the bike falls through a time pickup into a
// catch zone.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/gameplay/check_point_respawn.h"
#include "ride_scene.h"

namespace game::test {
namespace {

using PhysicsTriggerTest = RideFixture;

// Lets the physics deliver the trigger events, where other tests call the handlers directly. A
// released bike drops through a time pickup 30 units below it and into a catch zone 60 below. The
// pickup must add its time once and vanish, and the zone must hold the bike.
TEST_F(PhysicsTriggerTest, AFallingBikeCollectsAPickupAndIsCaught) {
  buildAndRide();
  ASSERT_FALSE(s.bikeBody->isKinematic());
  const dl::Vec3 start = s.bike->transform().position();
  dl::GameObject* pickup = nullptr;
  CheckPoint_Respawn* zone = nullptr;
  engine.build([&](dl::Engine& e) {
    pickup = &e.createObject("TimePickup");
    pickup->setTag("TimePick");
    pickup->transform().setPosition(start + dl::Vec3{0, -30, 0});
    auto& box = pickup->addComponent<dl::BoxCollider>();
    box.size = {6, 2, 6};
    box.setTrigger(true);

    dl::GameObject& z = e.createObject("CatchZone");
    z.transform().setPosition(start + dl::Vec3{0, -60, 0});
    auto& zoneBox = z.addComponent<dl::BoxCollider>();
    zoneBox.size = {20, 4, 20};
    zoneBox.setTrigger(true);
    zone = &z.addComponent<CheckPoint_Respawn>();
  });
  // One pickup adds 10, so 15 means collected once and 25 would mean twice.
  gph().totalTime = 5.0f;
  stepGameSeconds(6.0);

  EXPECT_FALSE(pickup->activeSelf());
  EXPECT_FLOAT_EQ(gph().totalTime, 15.0f) << "collected once";
  EXPECT_EQ(zone->caughtVehicle(), s.bike);
  EXPECT_TRUE(s.bikeBody->isKinematic());
  EXPECT_TRUE(gph().WatchVideoDialogue_Revive->activeSelf());
  const float caughtAt = s.bike->transform().position().y;
  // The zone is 4 high, so its top lies 58 below the start. The limit of 55 leaves room for the
  // size of the bike's own collider.
  EXPECT_LT(caughtAt, start.y - 55.0f);
  stepGameSeconds(1.0);
  EXPECT_NEAR(s.bike->transform().position().y, caughtAt, 1e-3f) << "it hangs where caught";
}

}  // namespace
}  // namespace game::test
