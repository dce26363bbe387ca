// The menu's GPU warm-up: with a renderer it puts every look's texture on the GPU a frame at a
// time once the threads have made it, the ride after it uploads none of them again, and a player
// who clicks into a ride before it is done still gets the ride.
#include "game/scenes/ride_gpu_warmup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/script.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/renderer.h"
#include "game/level/track_look.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/ride_warmup.h"
#include "game/state/game_constant.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RideGpuWarmupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dl::setLogEcho(false);
    GameConstant::ResetForNewRun();
    std::string error;
    context_ = dl::OffscreenContext::create(320, 180, &error);
    ASSERT_TRUE(context_) << "no off-screen GL context: " << error;
    engine_ = std::make_unique<dl::Engine>();
    renderer_ = &engine_->system<dl::Renderer>();
    renderer_->setTarget(context_->target());
    registerGameScenes(*engine_, {});
    engine_->prefs().setInt("newDownload", 1);  // no welcome dialog over the menu
  }
  void TearDown() override {
    engine_.reset();
    dl::setLogEcho(true);
  }

  RideGpuWarmup* warmup() { return engine_->findObjectOfType<RideGpuWarmup>(); }

  std::unique_ptr<dl::OffscreenContext> context_;
  std::unique_ptr<dl::Engine> engine_;
  dl::Renderer* renderer_ = nullptr;
};

TEST_F(RideGpuWarmupTest, TheMenuPutsEveryLookOnTheGpuAndTheRideUploadsNoneAgain) {
  dl::JobThreads(rideAssetJobs(), rideAssetThreads()).wait();
  engine_->loadScene(kMenuScene);
  for (int i = 0; i < 60 && !(warmup() && warmup()->finished()); ++i)
    engine_->step(kFrame);
  ASSERT_NE(warmup(), nullptr);
  ASSERT_TRUE(warmup()->finished());
  EXPECT_GT(warmup()->uploaded(), 0);
  for (std::string_view look : track_look::texturedLooks())
    EXPECT_FALSE(renderer_->prepareTexture(track_look::textureIfMade(look))) << look;
  engine_->loadScene(kRideScene);
  engine_->step(kFrame);
  ASSERT_EQ(engine_->activeSceneIndex(), kRideScene);
  for (std::string_view look : track_look::texturedLooks())
    EXPECT_FALSE(renderer_->prepareTexture(track_look::textureIfMade(look)))
        << look << " uploaded again";
}

TEST_F(RideGpuWarmupTest, AClickIntoARideBeforeTheWarmUpIsDoneStartsTheRide) {
  dl::JobThreads threads(rideAssetJobs(), 2);  // still making the assets while the player clicks
  engine_->loadScene(kMenuScene);
  engine_->step(kFrame);
  ASSERT_NE(warmup(), nullptr);
  EXPECT_FALSE(warmup()->finished());
  std::vector<dl::ScriptError> errors;
  auto script = dl::parseScript("clicks",
                                "click MenuCanvas/MainMenu/Play\n"
                                "click MenuCanvas/ModeSelection/Beginner\n"
                                "click MenuCanvas/LevelsBeginner/Card0\n"
                                "click MenuCanvas/BikeScreen/Select\n"
                                "wait active GamePlayManager 10\n",
                                errors);
  ASSERT_TRUE(script && errors.empty());
  dl::ScriptRunner runner(*script, [](const std::string&) { return false; });
  for (int i = 0; i < 600 && runner.beforeFrame(*engine_); ++i)
    engine_->step(kFrame);
  EXPECT_TRUE(runner.finished());
  for (const dl::ScriptError& f : runner.failures())
    ADD_FAILURE() << f.line << ": " << f.message;
  EXPECT_EQ(engine_->activeSceneIndex(), kRideScene);
}

}  // namespace
}  // namespace game
