// Clips in 16 bits: every sample within half a step of what was made, the step tied to the
// clip's own peak (so a quiet clip and one mastered hot keep the same precision), exact values
// kept exactly.
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace dl {
namespace {

std::vector<float> sine(float peak, int samples) {
  std::vector<float> s(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i)
    s[size_t(i)] = peak * float(std::sin(0.0123 * i + 0.3));
  return s;
}

TEST(AudioClip, SixteenBitsUnderAScaleFromTheClipsOwnPeak) {
  for (float peak : {1e-3f, 0.05f, 0.3f, 0.5f, 1.0f, 7.0f, 30.0f}) {
    SCOPED_TRACE(peak);
    const std::vector<float> made = sine(peak, 4000);
    const AudioClip c = AudioClip::fromFloats("tone", 44100, 1, made);
    int exponent = 0;
    EXPECT_EQ(std::frexp(c.scale, &exponent), 0.5f) << "a power of two";
    float loudest = 0.0f, worst = 0.0f;
    for (size_t i = 0; i < made.size(); ++i) {
      loudest = std::max(loudest, std::fabs(made[i]));
      worst = std::max(worst, std::fabs(c.sample(i) - made[i]));
    }
    EXPECT_LE(worst, c.scale * 0.5f);
    // The rounding stays at least 90 dB under the clip's peak, however loud or quiet it is.
    EXPECT_LE(20.0 * std::log10(double(worst) / double(loudest)), -90.0);
    EXPECT_EQ(c.frames(), made.size());
    EXPECT_NEAR(c.length(), 4000.0f / 44100.0f, 1e-6f);
  }
}

TEST(AudioClip, ValuesOnTheGridComeBackExactlyAndSilenceStaysSilent) {
  const std::vector<float> grid = {0.0f, 0.25f, -0.5f, 0.125f, -0.0625f, 0.5f};
  const AudioClip c = AudioClip::fromFloats("grid", 22050, 2, grid);
  EXPECT_EQ(c.toFloats(), grid);
  EXPECT_EQ(c.frames(), 3u);
  EXPECT_EQ(c.sampleRate, 22050);

  const AudioClip quiet = AudioClip::fromFloats("quiet", 44100, 1, std::vector<float>(100, 0.0f));
  EXPECT_EQ(quiet.toFloats(), std::vector<float>(100, 0.0f));
  EXPECT_GT(quiet.scale, 0.0f);
}

}  // namespace
}  // namespace dl
