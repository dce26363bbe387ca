// The game's synthesised sounds: lengths, levels, seamless loops, clean one-shots, repeatability.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <set>

#include "engine/core/log.h"
#include "game/audio/sounds/engine_sounds.h"
#include "game/audio/sounds/sound_bank.h"
#include "support/audio_analysis.h"

namespace game {
namespace {

using dl::AudioClip;
using dl::AudioClipPtr;

// Each sound's length, and its level as mastered (RMS, dBFS): for the channel volume the game
// plays it at, so the engine layers (played at 0.15) and the ride's music (at 0.03) are made hot,
// and the countdown, coin tick and jingles sit 9 dB under the other effects.
struct Design {
  const char* name;
  double seconds;
  bool loop;
  double rmsDb;
};
// The design test compares this table's size with the recipe count and then looks up each name, so
// a new recipe needs a line here. A name listed twice would add the same hash twice and fail the
// distinct count in the repeatability test.
const Design kDesigns[] = {
    {"engine_idle", 1.0, true, -6.9},   {"engine_mid", 1.0, true, -13.4},
    {"engine_high", 1.0, true, -3.5},   {"nitro", 2.0, true, -17.1},
    {"gear_click", 0.09, false, -17.5}, {"crash", 1.5, false, -10.3},
    {"skid", 1.6, true, -18.4},         {"roll_street", 1.5, true, -26.0},
    {"roll_dirt", 1.5, true, -26.0},    {"roll_grass", 1.5, true, -26.9},
    {"wind", 4.0, true, -20.0},         {"land_thud", 0.45, false, -22.9},
    {"scrape", 2.0, true, -18.4},       {"music_menu", 16.0, true, -18.4},
    {"music_ride", 12.8, true, 3.5},    {"crowd", 8.0, true, -20.1},
    {"police_siren", 2.4, true, -4.8},  {"countdown", 3.8, false, -21.4},
    {"coin", 0.2, false, -17.9},        {"button_click", 0.035, false, -19.6},
    {"transition", 0.7, false, -19.4},  {"level_complete", 2.4, false, -25.7},
    {"level_fail", 2.4, false, -20.3},
};

// Largest absolute sample from `from` up to, but not including, `to`. The end is clamped to the
// clip's length, so the defaults cover the whole sound; an empty range gives 0.
float peakOf(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0.0f;
  for (size_t i = from; i < std::min(to, s.size()); ++i)
    p = std::max(p, std::fabs(s[i]));
  return p;
}

// Turns a time into a sample index at 44100 Hz, so 0.02 s becomes 882. The added half rounds to
// the nearest sample, where plain truncation could lose one if the product lands just under a
// whole number. Times must not be negative, as the result is unsigned.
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
    const std::vector<float> s = clip->toFloats();
    EXPECT_EQ(clip->name, d.name);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, 1);
    // Asserted rather than expected, because the mean divides by this length and the seam check
    // reads 33 samples in from both ends.
    ASSERT_EQ(s.size(), at(d.seconds));
    ASSERT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
    EXPECT_NEAR(dl::test::rmsDb(s), d.rmsDb, 0.5) << "mastered level";
    // The 0.0 start value makes the sum run in double. Summed in float, rounding over the 705600
    // samples of the 16 s menu music could swamp the 1e-5 limit.
    const double mean = std::accumulate(s.begin(), s.end(), 0.0) / double(s.size());
    EXPECT_LE(std::fabs(mean), 1e-5) << "no DC";

    const size_t n = s.size();
    if (d.loop) {
      // Played in a loop, the step from the last sample back to the first is no bigger than
      // the steps right around it: no click at the seam.
      float local = 0.0f;
      // Takes the largest of the 32 steps before the seam and the 32 after it. The step across the
      // seam is left out, since it is the one being judged.
      for (size_t k = 0; k < 32; ++k)
        local =
            std::max({local, std::fabs(s[n - 1 - k] - s[n - 2 - k]), std::fabs(s[k + 1] - s[k])});
      EXPECT_LE(std::fabs(s[0] - s[n - 1]), local);
    } else {
      // A one-time sound starts and ends silent, so it never clicks on or off.
      EXPECT_LE(std::fabs(s.front()), 0.01f);
      // The end is held a hundred times tighter than the start: 1e-4 is -80 dBFS, 0.01 is -40
      // dBFS.
      EXPECT_LE(std::fabs(s.back()), 1e-4f);
    }
  }
}

// 64-bit FNV-1a over the samples' bit patterns, so a whole sound can be compared, or kept in a
// set, as one number. A change in a single bit of a sample counts as a difference; there is no
// tolerance.
uint64_t fnv1a(const std::vector<float>& s) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (float v : s) {
    uint32_t bits;
    // Copying the bytes is the defined way to read a float's bits; reading through a cast pointer
    // would break the aliasing rules.
    std::memcpy(&bits, &v, sizeof bits);
    // Shifting takes the low byte first whatever the machine's byte order, so the hash does not
    // depend on it.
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
    const uint64_t fresh = fnv1a(SoundBank::generate(d.name).toFloats());
    EXPECT_EQ(fresh, fnv1a(SoundBank::shared().get(d.name)->toFloats()));
    distinct.insert(fresh);
  }
  // With 23 designs, two sounds with identical samples would leave 22 hashes in the set.
  EXPECT_EQ(distinct.size(), std::size(kDesigns));
}

TEST(SoundBank, EngineLayersFireAtTheirNotesAndTheThrottleBarksLouderThanTheOverrun) {
  SoundBank& bank = SoundBank::shared();
  struct Layer {
    const char* name;
    int firings;
  };
  for (const Layer& l :
       {Layer{"engine_idle", sounds::kIdleFirings}, Layer{"engine_mid", sounds::kLayerFirings},
        Layer{"engine_high", sounds::kLayerFirings}}) {
    SCOPED_TRACE(l.name);
    const auto pitch = dl::test::trackPitch(bank.get(l.name)->toFloats(), 44100, 40.0, 400.0, 0.05);
    int clear = 0;
    // Frames without a clear pitch are skipped here and limited by the count after the loop.
    // Without that count, a layer in which no pitch was found at all would pass.
    for (const auto& p : pitch)
      if (p.hz > 0.0) {
        ++clear;
        // A firing count can be compared with hertz because these loops last 1.0 s, which makes
        // firings per loop and firings per second the same number.
        EXPECT_NEAR(p.hz, l.firings, 0.03 * l.firings) << "at " << p.time << " s";
      }
    EXPECT_GE(clear, int(pitch.size()) * 9 / 10);
  }
  auto loudness = [&](const char* name) {
    return dl::test::loudness(dl::test::fromMono(bank.get(name)->toFloats(), 44100));
  };
  // The mastered levels in kDesigns lie 9.9 dB apart (-3.5 and -13.4); at least 8 dB must remain
  // when measured as loudness.
  EXPECT_GE(loudness("engine_high") - loudness("engine_mid"), 8.0);
}

// Estimates pitch from sign changes: a pure tone crosses zero twice per cycle, so 440 Hz gives
// about 880. The range must not be empty, because the count is divided by its length.
int zeroCrossingsPerSecond(const AudioClip& c, size_t from = 0, size_t to = SIZE_MAX) {
  int z = 0;
  to = std::min(to, c.sampleCount());
  // Zero counts as positive, so a pass through an exact zero sample (-1, 0, 1) is one crossing,
  // not two.
  for (size_t i = from + 1; i < to; ++i)
    z += (c.pcm[i - 1] < 0) != (c.pcm[i] < 0);
  return int(z * 44100.0 / double(to - from));
}

TEST(SoundBank, CountdownIsThreeBeepsASecondApartThenALongerHigherGo) {
  AudioClipPtr c = SoundBank::shared().get("countdown");
  const std::vector<float> s = c->toFloats();
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_GT(peakOf(s, at(k + 0.02), at(k + 0.14)), 0.2f) << "beep";
    // The window opens 0.03 s after the beep's window closes and ends 0.01 s before the next
    // second, which keeps the edges of both neighbouring tones out of the silence check.
    EXPECT_LT(peakOf(s, at(k + 0.17), at(k + 0.99)), 1e-6f) << "a silent gap";
  }
  EXPECT_GT(peakOf(s, at(3.05), at(3.65)), 0.2f) << "go holds for over half a second";
  const int beep = zeroCrossingsPerSecond(*c, at(0.02), at(0.14));
  const int go = zeroCrossingsPerSecond(*c, at(3.05), at(3.65));
  // Doubling the frequency doubles the crossings. The tolerance is a tenth of the target: a beep
  // of 1000 crossings allows 1800 to 2200 for the go.
  EXPECT_NEAR(go, 2 * beep, beep / 5) << "an octave higher";
}

TEST(SoundBank, UnknownNamesGiveNothingAndSay) {
  // Messages from earlier tests are cleared first, so the one found below comes from this lookup.
  dl::clearLog();
  EXPECT_EQ(SoundBank::shared().get("kazoo"), nullptr);
  EXPECT_TRUE(dl::logContains("no sound named kazoo"));
  EXPECT_TRUE(SoundBank::generate("kazoo").pcm.empty());
  EXPECT_EQ(SoundBank::shared().get("coin"), SoundBank::shared().get("coin")) << "made once";
}

}  // namespace
}  // namespace game
