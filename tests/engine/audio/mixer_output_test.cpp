// The mixer's samples for clips with known contents: gain, resampling, looping, ends.
#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "engine/core/game_object.h"

namespace dl::test {
namespace {

// 0.05, 0.1, ... 0.4: every frame distinct, so an off-by-one position shows, and all of it
// under the master limiter's knee, so the mix is exact.
std::shared_ptr<AudioClip> rampClip() {
  return makeClip({0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f});
}

class MixerOutput : public AudioFixture {};

TEST_F(MixerOutput, ResamplesWithLinearInterpolationAndLoopsAcrossTheSeam) {
  struct Case {
    float pitch;
    bool loop;
    std::vector<float> expected;  // left channel, from the first frame
  };
  // At pitch 1.5 the read positions are 0, 1.5, 3, 4.5, 6 and 7.5. Position 1.5 gives (0.1 + 0.15)
  // / 2 = 0.125; 7.5 gives 0.4 / 2 = 0.2 when played once, and (0.4 + 0.05) / 2 = 0.225 when
  // looping.
  const Case cases[] = {
      {1.0f, false, {0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.0f, 0.0f}},
      {2.0f, false, {0.05f, 0.15f, 0.25f, 0.35f, 0.0f, 0.0f}},
      // Half-way positions take the mean of their neighbours; past the last frame a one-time
      // clip fades towards silence.
      {1.5f, false, {0.05f, 0.125f, 0.2f, 0.275f, 0.35f, 0.2f, 0.0f, 0.0f}},
      {0.5f, false, {0.05f, 0.075f, 0.1f, 0.125f}},
      {1.0f, true, {0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.05f, 0.1f, 0.15f}},
      {2.0f, true, {0.05f, 0.15f, 0.25f, 0.35f, 0.05f, 0.15f, 0.25f, 0.35f, 0.05f}},
      // 7.5 blends the last frame into the first; 9 wraps to frame 1.
      {1.5f, true, {0.05f, 0.125f, 0.2f, 0.275f, 0.35f, 0.225f, 0.1f, 0.175f, 0.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << (c.loop ? " loop" : ""));
    source->clip = rampClip();
    source->pitch = c.pitch;
    source->loop = c.loop;
    source->play();
    std::vector<float> out = mix(int(c.expected.size()));
    for (size_t f = 0; f < c.expected.size(); ++f) {
      EXPECT_NEAR(out[2 * f], c.expected[f], kPcmStep) << "frame " << f;
      EXPECT_EQ(out[2 * f + 1], out[2 * f]) << "a mono clip is heard on both sides";
    }
    // A looping clip would otherwise still be sounding when the next case starts.
    source->stop();
  }
}

TEST_F(MixerOutput, GainIsVolumeTimesListenerVolumeBothClamped) {
  struct Case {
    float volume;
    float listener;
    float gain;
  };
  // Each factor is clamped before multiplying: volume 2.0 counts as 1, so with a listener at 0.8
  // the gain is 0.8 and not 1.6. A negative volume counts as 0.
  const Case cases[] = {{1.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 0.5f},   {0.5f, 0.5f, 0.25f},
                        {2.0f, 0.8f, 0.8f}, {0.25f, 1.5f, 0.25f}, {-1.0f, 1.0f, 0.0f}};
  source->clip = rampClip();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " listener " << c.listener);
    AudioListener::setVolume(engine, c.listener);
    EXPECT_FLOAT_EQ(AudioListener::volume(engine), std::min(c.listener, 1.0f));
    source->volume = c.volume;
    source->play();
    // Eight frames play the clip to its end, so the next case starts clean without a stop. The
    // first frame is already expected at the full gain: a voice starts at its gain, and only later
    // changes are ramped.
    std::vector<float> out = mix(8);
    for (int f = 0; f < 8; ++f)
      EXPECT_NEAR(out[2 * f], 0.05f * float(f + 1) * c.gain, kPcmStep) << "frame " << f;
  }
}

TEST_F(MixerOutput, StereoClipsKeepTheirSidesAndClipRateScalesTheStep) {
  // Left 0.1, 0.2, 0.3, 0.4; right their negatives; recorded at half our rate.
  source->clip = makeClip({0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f, 0.4f, -0.4f}, 2, 22050);
  source->play();
  std::vector<float> out = mix(4);
  // A clip at 22050 Hz moves half a frame for each frame mixed at 44100 Hz, so every second value
  // is the mean of two neighbours: (0.1 + 0.2) / 2 = 0.15.
  const float expectedLeft[] = {0.1f, 0.15f, 0.2f, 0.25f};
  for (int f = 0; f < 4; ++f) {
    EXPECT_NEAR(out[2 * f], expectedLeft[f], kPcmStep);
    EXPECT_NEAR(out[2 * f + 1], -expectedLeft[f], kPcmStep);
  }
}

TEST_F(MixerOutput, NonLoopingClipStopsPlayingAfterItsLastFrameIsMixed) {
  struct Case {
    float pitch;
    int framesWhilePlaying;  // frames mixed while isPlaying still holds
  };
  // The clip is over once the position reaches 8. At pitch 2, three frames bring it to 6 and the
  // fourth to 8; at pitch 0.5, fifteen bring it to 7.5 and the sixteenth to 8.
  for (Case c : {Case{1.0f, 7}, Case{2.0f, 3}, Case{0.5f, 15}}) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
    source->clip = rampClip();
    source->pitch = c.pitch;
    source->play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    mix(c.framesWhilePlaying);
    EXPECT_TRUE(source->isPlaying());
    // The time counts whole clip frames: position 7.5 at pitch 0.5 is reported as frame 7.
    EXPECT_FLOAT_EQ(source->time(), float(int(c.framesWhilePlaying * c.pitch)) / 44100.0f);
    mix(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    // Mixing ends the voice, but its slot comes back only when the engine steps.
    step(kFrame);
    EXPECT_EQ(mixer().voicesInUse(), 0) << "an ended voice gives its slot back";
  }
}

TEST_F(MixerOutput, HeadlessMixerAdvancesNothingUntilAskedToRender) {
  source->clip = rampClip();
  source->play();
  // Far longer than the eight-frame clip would last, so any mixing done by the steps would have
  // ended it.
  stepFrames(120);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(mixer().framesMixed(), 0u);
  std::vector<float> out = mix(1);
  EXPECT_NEAR(out[0], 0.05f, kPcmStep) << "the clip starts at its first frame";
}

TEST_F(MixerOutput, StopSilencesAtOnceMuteSilencesButKeepsTime) {
  source->clip = constantClip(0.5f, 1000);
  source->loop = true;
  source->play();
  EXPECT_NEAR(mix(4)[0], 0.5f, kPcmStep);

  source->mute = true;
  std::vector<float> muted = mix(kGainRampFrames + 16);
  EXPECT_TRUE(source->isPlaying());
  // The buffer is interleaved, so the ramp covers the first 2 * kGainRampFrames samples; from
  // there on the silence must be exact.
  for (size_t i = 2 * kGainRampFrames; i < muted.size(); ++i)
    ASSERT_EQ(muted[i], 0.0f) << "sample " << i;
  // The muted frames count as well, on top of the four mixed before.
  EXPECT_FLOAT_EQ(source->time(), float(4 + kGainRampFrames + 16) / 44100.0f);

  source->mute = false;
  std::vector<float> back = mix(kGainRampFrames + 1);
  EXPECT_NEAR(back.back(), 0.5f, kPcmStep);

  source->stop();
  EXPECT_FALSE(source->isPlaying());
  // Checked from the very first sample: unlike mute, stop has no ramp.
  for (float s : mix(64))
    ASSERT_EQ(s, 0.0f);
}

TEST_F(MixerOutput, VolumeChangesGlideInsteadOfJumping) {
  source->clip = constantClip(0.5f, 1000);
  source->loop = true;
  source->play();
  // Lets the voice sound at full volume first, so that the new volume is a change to glide through
  // and not a starting gain.
  mix(8);
  source->volume = 0.2f;
  std::vector<float> l = left(mix(kGainRampFrames + 8));
  EXPECT_GT(l[0], 0.49f) << "the first frame after the change barely moves";
  for (int f = 1; f < kGainRampFrames; ++f)
    ASSERT_LT(l[f], l[f - 1]) << "frame " << f;
  // The last frame of the ramp already has the target, 0.5 * 0.2 = 0.1, and the level stays there.
  for (size_t f = kGainRampFrames - 1; f < l.size(); ++f)
    ASSERT_NEAR(l[f], 0.1f, kPcmStep) << "frame " << f;
}

TEST_F(MixerOutput, NothingIsHeardWithoutAnEnabledListener) {
  source->clip = constantClip(0.5f, 4000);
  source->loop = true;
  source->play();
  listener->setEnabled(false);
  std::vector<float> out = mix(256);
  for (float s : out)
    ASSERT_EQ(s, 0.0f);
  EXPECT_TRUE(source->isPlaying()) << "sources keep playing unheard";

  auto& second = createObject("Second").addComponent<AudioListener>();
  // The source kept running unheard, so it only has to ramp back up, which is done by the last
  // sample.
  EXPECT_NEAR(mix(kGainRampFrames + 1).back(), 0.5f, kPcmStep);
  second.gameObject().setActive(false);
  out = mix(kGainRampFrames + 4);
  EXPECT_EQ(out.back(), 0.0f) << "deactivating the last listener silences again";
}

TEST_F(MixerOutput, OneShotsOverlapEachOtherAndTheSourceClip) {
  auto blip = constantClip(0.25f, 4);
  source->volume = 0.5f;
  source->loop = true;  // one-shots never loop
  source->playOneShot(blip);
  std::vector<float> a = left(mix(2));
  source->playOneShot(blip, 0.5f);
  std::vector<float> b = left(mix(5));
  // A blip gives 0.25 * 0.5 = 0.125, and the second, at half scale, 0.0625. The second starts at
  // frame 2, so frames 2 and 3 hold the sum 0.1875, frames 4 and 5 only the second, and frame 6
  // nothing.
  const float expected[] = {0.125f, 0.125f, 0.1875f, 0.1875f, 0.0625f, 0.0625f, 0.0f};
  a.insert(a.end(), b.begin(), b.end());
  for (size_t f = 0; f < a.size(); ++f)
    EXPECT_NEAR(a[f], expected[f], kPcmStep) << "frame " << f;
  EXPECT_FALSE(source->isPlaying());

  // A one-shot plays on top of the source's own clip and leaves it running.
  source->clip = constantClip(0.5f, 100);
  source->play();
  source->playOneShot(blip);
  std::vector<float> c = left(mix(6));
  // The clip gives 0.5 * 0.5 = 0.25 and the blip 0.125 on top; by frame 5 the four-frame blip is
  // over.
  EXPECT_NEAR(c[0], 0.375f, kPcmStep);
  EXPECT_NEAR(c[5], 0.25f, kPcmStep);
  EXPECT_TRUE(source->isPlaying());
  source->playOneShot(blip);
  source->stop();
  EXPECT_FALSE(source->isPlaying()) << "stop ends one-shots too";
  EXPECT_EQ(mix(1)[0], 0.0f);
}

TEST_F(MixerOutput, OnlyTheSourcesHeardSoundTheirOneShotsIncluded) {
  auto& other = createObject("Other").addComponent<AudioSource>();
  other.clip = constantClip(0.2f, 1000);
  source->clip = constantClip(0.125f, 1000);
  mixer().setHeard([&](const AudioSource& s) { return &s == source; });
  source->play();
  other.play();
  other.playOneShot(constantClip(0.2f, 1000));
  // 0.125 is on the 16-bit grid and so comes out exactly; any trace of the other source would
  // break the equality.
  EXPECT_EQ(mix(4)[0], 0.125f);
  mixer().setHeard(nullptr);
  // 0.125 + 0.2 + 0.2: the other source's clip and one-shot were still playing while unheard, and
  // ramp in once the filter is gone.
  EXPECT_NEAR(mix(kGainRampFrames + 1).back(), 0.525f, kPcmStep) << "all heard again";
}

}  // namespace
}  // namespace dl::test
