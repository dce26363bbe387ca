// Sound sources as game code drives them: lifetime, enabling, clip swaps, voice limits.
#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "engine/core/engine.h"

namespace dl::test {
namespace {

// Drives sound sources through playing, stopping, enabling, clip swaps and destruction, then
// checks both the state they report and the samples that come out of the mixer. Mixing runs
// headless here, so playback advances by the frames a test asks for and expected samples can be
// worked out by hand. The samples are interleaved stereo: index 2 is the first channel of the
// second frame. Sources share one mixer, so the voices one of them starts count against the limit
// for the others.
class Source : public AudioFixture {};

TEST_F(Source, ReassigningTheClipStopsTheOldOneUntilPlayIsCalled) {
  source->clip = constantClip(0.5f, 100);
  source->play();
  source->clip = constantClip(0.25f, 100);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(mix(1)[0], 0.0f);
  source->play();
  EXPECT_NEAR(mix(1)[0], 0.25f, kPcmStep);
  source->play();  // restarts from the beginning, one voice only
  EXPECT_EQ(mixer().voicesInUse(), 1);
  // One frame was mixed since the previous play, so a time of zero shows the position was reset.
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(Source, DisablingStopsAndPlayOnAwakeStartsAgainOnEnable) {
  auto& speaker = engine.createObject("Engine sound");
  auto& s = speaker.addComponent<AudioSource>();  // created empty, filled like a scene would
  s.clip = constantClip(0.5f, 100);
  s.loop = true;
  s.playOnAwake = true;
  // The object was already active when the component was added, so enabling had passed before
  // playOnAwake was set; switching off and on makes it count.
  s.setEnabled(false);
  s.setEnabled(true);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(mix(1)[0], 0.5f, kPcmStep);

  speaker.setActive(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(mix(1)[0], 0.0f);
  s.play();
  EXPECT_FALSE(s.isPlaying()) << "an inactive source cannot play";
  EXPECT_TRUE(logContains("cannot play a disabled sound source"));

  speaker.setActive(true);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(Source, PlayOnAwakeInABuiltSceneStartsWhenTheBuilderReturns) {
  AudioSource* built = nullptr;
  engine.build([&](Engine& e) {
    built = &e.createObject("Music").addComponent<AudioSource>();
    // No toggle is needed here: build holds back waking until the callback has filled the fields.
    built->clip = constantClip(0.5f, 100);
    built->playOnAwake = true;
  });
  EXPECT_TRUE(built->isPlaying());
}

TEST_F(Source, DestroyedSourceFallsSilentAndItsClipIsLetGo) {
  auto clip = constantClip(0.5f, 100);
  std::weak_ptr<AudioClip> watch = clip;
  source->clip = clip;
  source->loop = true;
  source->play();
  // With the test's own reference gone, expiry depends on the source and the mixer alone.
  clip.reset();
  mix(4);
  engine.destroy(source->gameObject());
  // Destruction is deferred, so a frame must run before the source is gone.
  engine.step(kFrame);
  EXPECT_EQ(mix(1)[0], 0.0f);
  EXPECT_EQ(mixer().voicesInUse(), 0);
  EXPECT_TRUE(watch.expired());
}

TEST_F(Source, StoppedClipIsHeldUntilTheMixingSideHasMovedOn) {
  auto clip = constantClip(0.5f, 100);
  std::weak_ptr<AudioClip> watch = clip;
  source->clip = clip;
  source->play();
  mix(1);
  source->clip.reset();
  clip.reset();
  source->stop();
  EXPECT_FALSE(watch.expired()) << "the last published snapshot still names it";
  EXPECT_EQ(mixer().clipsAwaitingRelease(), 1u);
  mixer().publish();  // headless, the snapshot is taken at once
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(mixer().clipsAwaitingRelease(), 0u);
}

TEST_F(Source, AFullMixerCutsTheOldestOneShotButNeverASourcesOwnClip) {
  auto& early = engine.createObject("Early").addComponent<AudioSource>();
  auto& music = engine.createObject("Music").addComponent<AudioSource>();
  music.clip = constantClip(0.001f, 100);
  music.play();
  // Started after the music, so the music is the oldest voice and survives because of its kind,
  // not its age.
  early.playOneShot(constantClip(0.001f, 100));
  auto blip = constantClip(0.001f, 100);
  for (int i = 0; i < kMaxVoices + 3; ++i)
    source->playOneShot(blip);
  EXPECT_EQ(mixer().voicesInUse(), kMaxVoices);
  EXPECT_FALSE(early.isPlaying()) << "the oldest one-shot went first";
  EXPECT_TRUE(music.isPlaying());
  EXPECT_NEAR(mix(1)[0], 0.001f * kMaxVoices, 1e-5f);

  // Nothing left to cut: only sources' own clips play.
  source->stop();
  std::vector<AudioSource*> channels;
  // The music keeps one voice, so kMaxVoices - 1 channels fit and the last is refused.
  for (int i = 0; i < kMaxVoices; ++i) {
    channels.push_back(&engine.createObject("Channel").addComponent<AudioSource>());
    channels.back()->clip = blip;
    channels.back()->play();
  }
  EXPECT_FALSE(channels.back()->isPlaying());
  EXPECT_TRUE(logContains("voices busy"));
  EXPECT_TRUE(music.isPlaying());
}

TEST_F(Source, PitchIsLimitedAndParametersFollowWhilePlaying) {
  source->clip = makeClip({0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f});
  source->play();
  EXPECT_NEAR(mix(2)[2], 0.05f, kPcmStep);
  source->pitch = 10.0f;  // limited to 3
  std::vector<float> out = mix(2);
  EXPECT_NEAR(out[0], 0.1f, kPcmStep);
  EXPECT_NEAR(out[2], 0.25f, kPcmStep);
  source->pitch = 0.0f;  // holds still
  out = mix(3);
  // Frames 2 and 5 were read at pitch 3, leaving the position at 8, where the sample is 0.4.
  EXPECT_NEAR(out[0], 0.4f, kPcmStep);
  EXPECT_NEAR(out[4], 0.4f, kPcmStep);
  EXPECT_TRUE(source->isPlaying());
  source->loop = true;  // switched on while playing: the end wraps instead of stopping
  source->pitch = 1.0f;
  out = mix(4);
  // From position 8 the four frames read 8, 9, 0 and 1, so the last gives 0.05.
  EXPECT_NEAR(out[6], 0.05f, kPcmStep);
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace dl::test
