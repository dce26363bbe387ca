// The mixer on a real audio thread (SDL's "dummy" driver calls back like a sound card, without
// one), while the main thread keeps starting, changing and stopping sounds. Run under the thread
// sanitizer, this proves the hand-over has no data race and frees no clip early.
#include <gtest/gtest.h>

#include <thread>

#include "audio_test_support.h"
#include "engine/core/game_object.h"

namespace dl::test {
namespace {

class ThreadedMixer : public AudioFixture {
 protected:
  // Steps frames until the audio thread has mixed at least `frames` more. No clock involved:
  // progress is measured by what the audio thread reports.
  void stepUntilMixed(uint64_t frames) {
    const uint64_t target = mixer().framesMixed() + frames;
    while (mixer().framesMixed() < target) {
      step(kFrame);
      std::this_thread::yield();
    }
  }
};

TEST_F(ThreadedMixer, MainThreadDrivesVoicesWhileTheAudioThreadMixes) {
  ASSERT_TRUE(mixer().openDevice({.driver = "dummy", .bufferFrames = 256}))
      << "SDL's dummy audio driver should always open";
  EXPECT_TRUE(mixer().deviceOpen());
  std::vector<float> scratch(8);
  EXPECT_FALSE(mixer().renderOffline(scratch.data(), 4)) << "one mixing thread at a time";

  std::vector<std::weak_ptr<AudioClip>> clips;
  auto& other = createObject("Other").addComponent<AudioSource>();
  for (int round = 0; round < 40; ++round) {
    // Fresh clips every round, dropped by the test at once: only the mixer keeps them alive.
    auto loopClip = constantClip(0.01f * float(round % 7), 300 + round);
    auto shot = constantClip(0.2f, 64 + round);
    clips.push_back(loopClip);
    clips.push_back(shot);
    source->clip = loopClip;
    source->loop = round % 3 != 0;
    source->pitch = 0.5f + 0.1f * float(round % 20);
    source->volume = float(round % 5) / 4.0f;
    source->play();
    source->playOneShot(shot, 0.5f);
    other.clip = shot;
    if (round % 2)
      other.play();
    else
      other.stop();
    if (round % 4 == 0) listener->setEnabled(!listener->enabled());
    loopClip.reset();
    shot.reset();
    stepUntilMixed(256);
  }
  source->stop();
  other.stop();
  source->clip.reset();
  other.clip.reset();
  // Everything stopped: the clips go once the audio thread has moved past them.
  while (mixer().clipsAwaitingRelease() > 0)
    stepUntilMixed(1);
  mixer().closeDevice();
  EXPECT_FALSE(mixer().deviceOpen());
  for (size_t i = 0; i < clips.size(); ++i)
    EXPECT_TRUE(clips[i].expired()) << "clip " << i;

  // Closed again, the offline path works.
  source->clip = constantClip(0.5f, 16);
  source->volume = 1.0f;
  listener->setEnabled(true);
  source->play();
  EXPECT_NEAR(mix(1)[0], 0.5f, 1e-6f);
}

TEST_F(ThreadedMixer, PlaybackPositionAdvancesOnTheAudioThread) {
  ASSERT_TRUE(mixer().openDevice({.driver = "dummy", .bufferFrames = 256}));
  source->clip = constantClip(0.5f, 200);  // shorter than two callbacks
  source->play();
  stepUntilMixed(1024);
  EXPECT_FALSE(source->isPlaying()) << "a one-time clip ends on the audio thread too";
  source->loop = true;
  source->play();
  stepUntilMixed(1024);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_LT(source->time(), 200.0f / 44100.0f);
}

TEST_F(ThreadedMixer, ADeviceOpenedInTheBackgroundIsTakenByAFrameAndMixes) {
  mixer().openDeviceInBackground({.driver = "dummy", .bufferFrames = 256});
  mixer().openDeviceInBackground({.driver = "dummy", .bufferFrames = 256});  // one open only
  source->clip = constantClip(0.5f, 300);
  source->loop = true;
  source->play();  // voices started before the card is open keep playing once it is
  while (!mixer().deviceOpen()) {
    step(kFrame);
    std::this_thread::yield();
  }
  stepUntilMixed(1024);
  EXPECT_TRUE(source->isPlaying());
  mixer().closeDevice();
  EXPECT_FALSE(mixer().deviceOpen());
}

TEST_F(ThreadedMixer, ClosingWhileABackgroundOpenRunsWaitsForIt) {
  mixer().openDeviceInBackground({.driver = "dummy", .bufferFrames = 256});
  mixer().closeDevice();
  EXPECT_FALSE(mixer().deviceOpen());
  EXPECT_TRUE(mixer().openDevice({.driver = "dummy", .bufferFrames = 256})) << "opens again";
}

}  // namespace
}  // namespace dl::test
