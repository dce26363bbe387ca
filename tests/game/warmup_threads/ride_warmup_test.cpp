// The ride's assets made ahead on background threads: the same pixels as made on the spot, and a
// ride built after the warm-up generates no texture or picture again.
#include "game/scenes/ride_warmup.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/audio/sounds/sound_bank.h"
#include "game/frontend/stunt_pictures.h"
#include "game/level/track_look.h"
#include "game/scenes/game_scenes.h"
#include "game/state/game_constant.h"
#include "game/state/stored_keys.h"

namespace game {
namespace {

// A missing texture counts as different instead of being dereferenced, and the repeat setting must
// match as well as the pixels.
bool samePixels(const dl::TexturePtr& a, const dl::TexturePtr& b) {
  return a && b && a->width() == b->width() && a->height() == b->height() &&
         a->pixels() == b->pixels() && a->repeat == b->repeat;
}

TEST(RideWarmup, AssetsMadeOnTheThreadsAreTheOnesMadeOnTheSpot) {
  // There is no wait before the loop below, so a look may be asked for before, during or after its
  // job.
  dl::JobThreads warmup(rideAssetJobs(), 4);
  // Asked for while the threads work: waited for, or made here.
  for (std::string_view look : track_look::texturedLooks()) {
    SCOPED_TRACE(look);
    EXPECT_TRUE(
        samePixels(track_look::material(look)->mainTexture, track_look::generateTexture(look)));
  }
  // The sound count at the end holds only once every job is done.
  warmup.wait();
  const std::vector<dl::TexturePtr>& stunts = stuntPictures();
  // The picture numbers run through the stunts first, then the star and its outline, which
  // explains the two extra and the indexes size and size + 1 below.
  ASSERT_EQ(stunts.size() + 2, size_t(ridePictureCount()));
  for (size_t i = 0; i < stunts.size(); ++i)
    EXPECT_TRUE(samePixels(stunts[i], generateRidePicture(int(i)))) << "stunt picture " << i;
  EXPECT_TRUE(samePixels(starPicture(), generateRidePicture(int(stunts.size()))));
  EXPECT_TRUE(samePixels(starOutlinePicture(), generateRidePicture(int(stunts.size()) + 1)));
  // Compares pointers, not pixels: both calls must return the same object.
  EXPECT_EQ(starPicture(), starPicture()) << "one shared picture";
  EXPECT_EQ(game::SoundBank::shared().ready(), int(game::SoundBank::recipes().size()));
}

TEST(RideWarmup, ARideBuiltAfterTheWarmUpGeneratesNothingAgain) {
  dl::setLogEcho(false);
  // The temporary is waited on before the counters are read, so they are final and serve as the
  // baseline for every ride below.
  dl::JobThreads(rideAssetJobs(), rideAssetThreads()).wait();
  const int textures = track_look::texturesMadeSoFar();
  const int pictures = ridePicturesMadeSoFar();
  // Equality catches a look made twice by two threads as well as one that was never made.
  EXPECT_EQ(textures, int(track_look::texturedLooks().size()));
  EXPECT_EQ(pictures, ridePictureCount());
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    GameConstant::ResetForNewRun();
    // Each mode gets a new engine while the counters carry on, so the assets have to outlive the
    // engine that used them.
    dl::Engine engine;
    registerGameScenes(engine, {});
    // Set after the reset, which puts the mode back to 0 and would make all three passes ride the
    // same mode.
    GameConstant::selectedMode = mode;
    engine.prefs().setInt(keys::kSelectedLevel.str(), 1);
    engine.loadScene(kRideScene);
    engine.step(1.0f / 60.0f);
    // Without this check a ride that never loaded would also leave the counters unchanged and
    // pass.
    ASSERT_EQ(engine.activeSceneIndex(), kRideScene);
    EXPECT_EQ(track_look::texturesMadeSoFar(), textures);
    EXPECT_EQ(ridePicturesMadeSoFar(), pictures);
  }
  dl::setLogEcho(true);
}

}  // namespace
}  // namespace game
