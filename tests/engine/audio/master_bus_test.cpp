// The master bus: loud sums are limited softly under the ceiling (true peak included), quiet
// ones pass bit for bit, and the gain comes back after a burst. A recording holds exactly the
// frames the mixer sent out.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>

#include <filesystem>
#include <thread>

#include "audio_test_support.h"
#include "engine/audio/master_limiter.h"
#include "support/audio_analysis.h"

namespace dl::test {
namespace {

namespace fs = std::filesystem;

std::shared_ptr<AudioClip> sineClip(double hz, float level, double seconds) {
  std::vector<float> s(size_t(seconds * 44100));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = level * float(std::sin(2.0 * M_PI * hz * double(i) / 44100.0));
  return makeClip(std::move(s));
}

class MasterBus : public AudioFixture {
 protected:
  // Runs for tests that wrote nothing too; removing a folder that does not exist is no error.
  ~MasterBus() override { fs::remove_all(dir_); }
  fs::path file(const char* name) {
    fs::create_directories(dir_);
    return dir_ / name;
  }
  // The process id and the test's name keep runs at the same time from sharing, or deleting, each
  // other's recordings.
  fs::path dir_ = fs::temp_directory_path() /
                  ("dirtline-master-bus-" + std::to_string(::getpid()) + "-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

TEST_F(MasterBus, LoudSumsStayUnderTheCeilingWithTheirShapeAndQuietOnesPassExactly) {
  // Four sines of 0.9 in step: a sum of 3.6, nearly 11 dB over full scale.
  auto loud = sineClip(997.0, 0.9f, 1.0);
  // All four start before anything is mixed, so they line up frame for frame and their peaks add
  // up fully.
  for (int k = 0; k < 4; ++k)
    source->playOneShot(loud);
  std::vector<float> out = mix(44100);
  Levels l = measure(Recording{44100, 2, out});
  EXPECT_LE(l.peakDb, 20 * std::log10(MasterLimiter::kCeiling) + 1e-3);
  EXPECT_LE(l.truePeakDb, -1.0);
  const std::vector<float> in = loud->toFloats();
  // The product is negative only where the output has the opposite sign. Since frame f is held
  // against frame f, a limiter that delayed the signal would fail here too, around the zero
  // crossings.
  for (size_t f = 0; f < in.size(); ++f)
    ASSERT_FALSE(in[f] * out[2 * f] < 0.0f) << "the limiter turns down, never over: frame " << f;

  // Under the knee nothing changes at all.
  source->stop();
  auto quiet = sineClip(440.0, 0.3f, 0.5);
  // The source is stopped, so this second of silence lets the limiter recover; otherwise the quiet
  // clips would start out turned down.
  mix(44100);  // the gain has come back
  source->playOneShot(quiet);
  source->playOneShot(quiet);
  out = mix(2000);
  // Exact equality is fair because doubling a float does not round.
  for (size_t f = 0; f < 2000; ++f)
    ASSERT_EQ(out[2 * f], 2.0f * quiet->sample(f)) << "frame " << f;
}

TEST_F(MasterBus, TheGainComesBackWithinAFractionOfASecondAfterABurst) {
  MasterLimiter limiter;
  std::vector<float> burst(2 * 441, 2.0f);  // 10 ms at +6 dBFS
  limiter.process(burst.data(), 441);
  EXPECT_LT(limiter.gain(), 0.4f);
  std::vector<float> after(2 * 44100, 0.3f);
  limiter.process(after.data(), 44100);
  EXPECT_LT(after[0], 0.3f) << "still turned down just after";
  EXPECT_EQ(after.back(), 0.3f) << "untouched again a second later";
  // The position counts interleaved samples, so it is halved to get frames; 44100 / 5 is 8820
  // frames, or 0.2 s.
  const auto back = std::find(after.begin(), after.end(), 0.3f) - after.begin();
  EXPECT_LT(back / 2, 44100 / 5) << "back to unity within 0.2 s";
}

TEST_F(MasterBus, AHeadlessRecordingHoldsEveryFrameMixedAtThePaceOfTheFrames) {
  const fs::path wav = file("mix.wav");
  source->clip = constantClip(0.25f, 4410);  // 0.1 s
  source->play();
  ASSERT_TRUE(mixer().startRecording(wav));
  EXPECT_TRUE(mixer().recording());
  // 30 frames of 1/60 s are 0.5 s, or 22050 stereo frames at 44100 Hz. With no device open, it is
  // the recording that makes the engine's steps mix sound.
  stepFrames(30, 1.0f / 60.0f);  // half a second of frames
  ASSERT_TRUE(mixer().stopRecording());
  EXPECT_FALSE(mixer().recording());
  std::optional<Recording> r = readWav(wav);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->rate, 44100);
  EXPECT_EQ(r->channels, 2);
  EXPECT_EQ(r->frames(), 22050u);
  EXPECT_EQ(mixer().framesMixed(), 22050u);
  for (size_t f = 0; f < r->frames(); ++f) {
    // 0.25 lies on the 16-bit grid, so it can be compared exactly; the clip covers the first 4410
    // frames and silence follows.
    ASSERT_EQ(r->samples[2 * f], f < 4410 ? 0.25f : 0.0f) << "frame " << f;
    ASSERT_EQ(r->samples[2 * f + 1], r->samples[2 * f]);
  }
  EXPECT_FALSE(source->isPlaying()) << "the recorded mix played the clip out";
}

TEST_F(MasterBus, ARecordingThatCannotBeWrittenIsRefusedAndSaysWhy) {
  // Nothing has called file() in this test, so the parent folder does not exist and the recording
  // cannot be opened.
  EXPECT_FALSE(mixer().startRecording(dir_ / "no-such-folder" / "mix.wav"));
  EXPECT_FALSE(mixer().recording());
  EXPECT_TRUE(logContains("audio: no recording"));
  EXPECT_TRUE(mixer().stopRecording()) << "nothing to finish";
}

TEST_F(MasterBus, TheSoundCardsThreadIsRecordedToo) {
  const fs::path wav = file("card.wav");
  ASSERT_TRUE(mixer().openDevice({.driver = "dummy", .bufferFrames = 256}));
  source->clip = constantClip(0.125f, 300);
  // The clip is only 300 frames long and has to loop to sound through the 4096 frames waited for.
  source->loop = true;
  source->play();
  ASSERT_TRUE(mixer().startRecording(wav));
  const uint64_t target = mixer().framesMixed() + 4096;
  while (mixer().framesMixed() < target) {
    // The device's thread does the mixing; this loop keeps the engine stepping and gives way until
    // enough frames have gone by.
    step(kFrame);
    std::this_thread::yield();
  }
  const uint64_t before = mixer().framesMixed();
  ASSERT_TRUE(mixer().stopRecording());
  mixer().closeDevice();
  std::optional<Recording> r = readWav(wav);
  ASSERT_TRUE(r);
  // The wait was for 4096 frames; the 296 fewer allowed here are a little more than one buffer of
  // 256.
  EXPECT_GE(r->frames(), 3800u);
  EXPECT_LE(r->frames(), before);
  size_t playing = 0;
  for (size_t f = 0; f < r->frames(); ++f)
    playing += r->samples[2 * f] == 0.125f;
  EXPECT_GT(playing, r->frames() - 512) << "the clip, after at most the callback under way";
}

}  // namespace
}  // namespace dl::test
