// The game's synthesised sounds: lengths, levels, seamless loops, clean one-shots, repeatability.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/core/log.h"
#include "game/audio/sounds/sound_bank.h"

namespace game {
namespace {

using dl::AudioClip;
using dl::AudioClipPtr;

struct Design {
  const char* name;
  double seconds;
  bool loop;
};
const Design kDesigns[] = {
    {"engine_idle", 1.0, true}, {"engine_mid", 1.0, true},      {"engine_high", 1.0, true},
    {"nitro", 2.0, true},       {"gear_click", 0.09, false},    {"crash", 1.5, false},
    {"skid", 1.6, true},        {"gravel", 1.5, true},          {"music_menu", 16.0, true},
    {"music_ride", 12.8, true}, {"crowd", 8.0, true},           {"police_siren", 2.4, true},
    {"countdown", 3.8, false},  {"coin", 0.2, false},           {"button_click", 0.035, false},
    {"transition", 0.7, false}, {"level_complete", 2.4, false}, {"level_fail", 2.4, false},
};

float peakOf(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0.0f;
  for (size_t i = from; i < std::min(to, s.size()); ++i)
    p = std::max(p, std::fabs(s[i]));
  return p;
}

size_t at(double seconds) {
  return size_t(seconds * 44100.0 + 0.5);
}

TEST(SoundBank, EverySoundHasItsDesignedLengthLevelAndShape) {
  ASSERT_EQ(SoundBank::recipes().size(), std::size(kDesigns)) << "a sound without a design line";
  for (const Design& d : kDesigns) {
    SCOPED_TRACE(d.name);
    const SoundBank::Recipe* recipe = SoundBank::find(d.name);
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(recipe->loop, d.loop);
    AudioClipPtr clip = SoundBank::shared().get(d.name);
    ASSERT_NE(clip, nullptr);
    const std::vector<float>& s = clip->samples;
    EXPECT_EQ(clip->name, d.name);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, 1);
    ASSERT_EQ(s.size(), at(d.seconds));
    ASSERT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
    const float peak = peakOf(s);
    EXPECT_LE(peak, 1.0f);
    EXPECT_GE(peak, 0.5f) << "audible at full volume";

    const size_t n = s.size();
    if (d.loop) {
      // Played in a loop, the step from the last sample back to the first is no bigger than
      // the steps right around it: no click at the seam.
      float local = 0.0f;
      for (size_t k = 0; k < 32; ++k)
        local =
            std::max({local, std::fabs(s[n - 1 - k] - s[n - 2 - k]), std::fabs(s[k + 1] - s[k])});
      EXPECT_LE(std::fabs(s[0] - s[n - 1]), local);
    } else {
      // A one-time sound starts and ends silent, so it never clicks on or off.
      EXPECT_LE(std::fabs(s.front()), 0.01f);
      EXPECT_LE(std::fabs(s.back()), 1e-4f);
    }
  }
}

uint64_t fnv1a(const std::vector<float>& s) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (float v : s) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int b = 0; b < 4; ++b) {
      h ^= (bits >> (8 * b)) & 0xffu;
      h *= 0x100000001b3ull;
    }
  }
  return h;
}

TEST(SoundBank, SynthesisIsRepeatableAndEverySoundDiffers) {
  std::set<uint64_t> distinct;
  for (const Design& d : kDesigns) {
    SCOPED_TRACE(d.name);
    const uint64_t fresh = fnv1a(SoundBank::generate(d.name).samples);
    EXPECT_EQ(fresh, fnv1a(SoundBank::shared().get(d.name)->samples));
    distinct.insert(fresh);
  }
  EXPECT_EQ(distinct.size(), std::size(kDesigns));
}

int zeroCrossingsPerSecond(const AudioClip& c, size_t from = 0, size_t to = SIZE_MAX) {
  int z = 0;
  to = std::min(to, c.samples.size());
  for (size_t i = from + 1; i < to; ++i)
    z += (c.samples[i - 1] < 0.0f) != (c.samples[i] < 0.0f);
  return int(z * 44100.0 / double(to - from));
}

TEST(SoundBank, EngineLayersClimbInPitchFromIdleToHigh) {
  SoundBank& bank = SoundBank::shared();
  const int idle = zeroCrossingsPerSecond(*bank.get("engine_idle"));
  const int mid = zeroCrossingsPerSecond(*bank.get("engine_mid"));
  const int high = zeroCrossingsPerSecond(*bank.get("engine_high"));
  EXPECT_LT(idle * 2, mid);
  EXPECT_LT(mid * 3 / 2, high);
}

TEST(SoundBank, CountdownIsThreeBeepsASecondApartThenALongerHigherGo) {
  AudioClipPtr c = SoundBank::shared().get("countdown");
  const std::vector<float>& s = c->samples;
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_GT(peakOf(s, at(k + 0.02), at(k + 0.14)), 0.3f) << "beep";
    EXPECT_EQ(peakOf(s, at(k + 0.17), at(k + 0.99)), 0.0f) << "gap";
  }
  EXPECT_GT(peakOf(s, at(3.05), at(3.65)), 0.3f) << "go holds for over half a second";
  const int beep = zeroCrossingsPerSecond(*c, at(0.02), at(0.14));
  const int go = zeroCrossingsPerSecond(*c, at(3.05), at(3.65));
  EXPECT_NEAR(go, 2 * beep, beep / 5) << "an octave higher";
}

TEST(SoundBank, UnknownNamesGiveNothingAndSay) {
  dl::clearLog();
  EXPECT_EQ(SoundBank::shared().get("kazoo"), nullptr);
  EXPECT_TRUE(dl::logContains("no sound named kazoo"));
  EXPECT_TRUE(SoundBank::generate("kazoo").samples.empty());
  EXPECT_EQ(SoundBank::shared().get("coin"), SoundBank::shared().get("coin")) << "made once";
}

}  // namespace
}  // namespace game
