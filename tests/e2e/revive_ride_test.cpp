// A revive earned with a watched video: the bike is back at the checkpoint and the finish then
// shows two stars for the second attempt.
#include "e2e/ride_support.h"
#include "game/autopilot/autopilot.h"
#include "game/gameplay/check_point_respawn.h"
#include "game/ui/star_fx_controller.h"

namespace dl::test {
namespace {

using ReviveRide = GameRun;

TEST_F(ReviveRide, AWatchedReviveVideoPutsTheBikeBackAndTheFinishShowsTwoStars) {
  useTestAds(AdViewer::Watch);
  // The autopilot's answerer asks for the offers' videos, as under --ads watch.
  startRideWith(0, 1, game::autopilotRider(/*acceptVideos=*/true));
  // Too slow to clear the jump: it drops into the catch zone below.
  auto* pilot = engine().findObjectOfType<game::Autopilot>();
  ASSERT_NE(pilot, nullptr);
  const auto line = pilot->centerLine;
  const auto settings = pilot->settings;
  pilot->settings.targetSpeed = 20.0f;
  for (auto& point : pilot->centerLine)
    point = {point.position, false, 0.0f};
  ASSERT_TRUE(runUntil([&] { return active("RideCanvas/ReviveOffer"); }, 200.0));
  auto& zone = game::CheckPoint_Respawn::gcp;
  ASSERT_TRUE(zone && zone->Respawn_Pos);
  const Vec3 checkpoint = zone->Respawn_Pos->transform().position();

  ASSERT_TRUE(runUntil([&] { return !active("RideCanvas/ReviveOffer"); }, 15.0))
      << "the revive video never paid";
  EXPECT_LT(glm::length(bike()->transform().position() - checkpoint), 1.0f);
  EXPECT_EQ(game::GameConstant::respawnCount, 2);

  // The rider rides on as before the slow-down, to the finish.
  pilot->centerLine = line;
  pilot->settings = settings;
  ASSERT_TRUE(runUntil([&] { return active("RideCanvas/LevelComplete"); }, 200.0))
      << (active("RideCanvas/ReviveOffer") ? "caught again" : "never finished");
  runUntil([] { return false; }, 4.0);
  EXPECT_EQ(controller()->noOfAtemts->text, "2nd Attempts!!");
  EXPECT_EQ(game::starFxController::myStarFxController->ea, 2);
}

}  // namespace
}  // namespace dl::test
