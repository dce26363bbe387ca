// A ride of racing level 1 as heard: the countdown, the riding, the jump and the finish jingle,
// recorded by the program itself (--record-audio, headless) and measured against the mix's
// targets; and the ride's music channel alone, at the player's full music volume and at 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/game_app.h"
#include "app/ride_outcome.h"
#include "e2e/ride_support.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "game/audio/sound_manager_script.h"
#include "support/audio_analysis.h"

#include <unistd.h>

namespace dl::test {
namespace {

namespace fs = std::filesystem;

TEST(RideSound, ARecordedRideOfRacingLevelOneMeetsTheMixsTargets) {
  setLogEcho(false);
  const fs::path dir =
      fs::temp_directory_path() / ("dirtline-ride-sound-" + std::to_string(getpid()));
  fs::create_directories(dir);
  AppOptions o;
  o.headless = true;
  o.autoplay = true;
  o.rideMode = 0;
  o.rideLevel = 1;
  o.recordAudio = (dir / "ride.wav").string();
  EXPECT_EQ(runGame(o), kExitCompleted) << "the autopilot finishes the level";
  std::optional<Recording> ride = readWav(o.recordAudio);
  fs::remove_all(dir);
  setLogEcho(true);
  ASSERT_TRUE(ride);
  EXPECT_EQ(ride->rate, 44100);
  EXPECT_EQ(ride->channels, 2);
  EXPECT_GT(ride->seconds(), 40.0);

  const Levels l = measure(*ride);
  std::printf("ride %.1f s: true peak %.2f dBTP, peak %.2f dBFS, %.2f LUFS, DC %.5f %.5f\n",
              ride->seconds(), l.truePeakDb, l.peakDb, l.loudness, l.dc[0], l.dc[1]);
  EXPECT_LE(l.truePeakDb, -1.0);
  for (double dc : l.dc)
    EXPECT_LE(std::fabs(dc), 0.005);
  EXPECT_NEAR(l.loudness, -16.0, 2.0);
}

// The ride in an engine of the test's own, hearing only the sound manager's music channel.
class RideMusic : public GameRun {
 protected:
  Recording musicChannel(float savedMusicVolume) {
    engine().prefs().setFloat(game::keys::kSavedMusicVolume.str(), savedMusicVolume);
    startRide(0, 1, true);
    Recording r{44100, 2, {}};
    std::vector<float> frame(2 * 735);  // 1/60 s
    engine().system<AudioMixer>().setHeard([](const AudioSource& s) {
      auto& sound = game::SoundManager_Script::_instance;
      return sound && &s == sound->musicChannel();
    });
    const double end = engine().time().realtimeSinceStartup() + 40.0;
    while (engine().time().realtimeSinceStartup() < end) {
      engine().step(kFrame);
      EXPECT_TRUE(engine().system<AudioMixer>().renderOffline(frame.data(), 735));
      r.samples.insert(r.samples.end(), frame.begin(), frame.end());
    }
    return r;
  }
};

TEST_F(RideMusic, IsHeardAtFullMusicVolume) {
  const double lufs = loudness(musicChannel(1.0f));
  std::printf("ride music at full music volume: %.1f LUFS\n", lufs);
  EXPECT_GT(lufs, -30.0);
}

TEST_F(RideMusic, IsSilentAtMusicVolumeZero) {
  const double lufs = loudness(musicChannel(0.0f));
  EXPECT_LT(lufs, -70.0);
}

}  // namespace
}  // namespace dl::test
