// The recording format: what is written reads back the same, small, and damage is refused.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "game/gameplay/ride_tape.h"

namespace game {
namespace {

// Encodes made-up tapes, decodes them again and compares, then damages the bytes or the values and
// expects a refusal with a reason. Every test starts from sampleTape, whose regular input
// resembles a real ride and so should pack well. It needs at least 6 frames, since two events sit
// at frame 5 and the last at frames - 1.
RideTape sampleTape(size_t frames) {
  RideTape t;
  t.header = {0xfeedbeefcafe1234ull,
              1,
              3,
              2,
              1,
              3,
              -50,
              "abc123",
              TapeEnd::Completed,
              6972,
              0x0123456789abcdefull,
              {412.35, 412.34, 977.1, 1.0f, 1.0f / 60, 1.0f / 60}};
  for (size_t i = 0; i < frames; ++i) {
    TapeFrame f;
    // Times and axes are kept as float bit patterns, so equality is exact. Frames 7, 507, 1007 and
    // so on are longer, which breaks the run of equal times.
    f.frameTimeBits = std::bit_cast<uint32_t>(i % 500 == 7 ? 0.02f : 1.0f / 60.0f);
    f.held = (i / 90) % 3 == 0 ? 0x101u : 0x1u;
    f.down = i % 90 == 0 ? 0x100u : 0u;
    f.verticalBits = std::bit_cast<uint32_t>(i % 300 < 250 ? 1.0f : -1.0f);
    // A smooth steering wave, as a stick or the autopilot gives it.
    f.horizontalBits = std::bit_cast<uint32_t>(0.6f * static_cast<float>((i % 240)) / 240.0f);
    t.frames.push_back(f);
  }
  t.events = {{0, 3, TapeEventKind::Click, "RideCanvas/BoostOffer/Panel/Decline"},
              {5, 1, TapeEventKind::Reward, ""},
              {5, 2, TapeEventKind::NoVideo, ""},
              {static_cast<uint32_t>(frames - 1), 0, TapeEventKind::Release, "A/B"}};
  return t;
}

TEST(RideTape, ReadsBackWhatWasWrittenAndStaysSmall) {
  const RideTape tape = sampleTape(3600);
  const std::string bytes = encodeTape(tape);
  std::string why;
  auto back = decodeTape(bytes, why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(*back, tape);
  // 16384 bytes over 3600 frames is about 4.5 bytes a frame, while the three float patterns alone
  // would take 12 if stored plainly.
  EXPECT_LT(bytes.size(), 16u * 1024) << "a minute at 60 frames a second";

  RideTape empty;
  auto none = decodeTape(encodeTape(empty), why);
  ASSERT_TRUE(none) << why;
  EXPECT_EQ(*none, empty);
}

TEST(RideTape, DamageAndForgeriesAreRefusedWithAReason) {
  const std::string good = encodeTape(sampleTape(400));
  std::string why;
  for (size_t cut : {size_t(0), size_t(5), size_t(7), good.size() / 2, good.size() - 1}) {
    EXPECT_FALSE(decodeTape(good.substr(0, cut), why)) << cut;
    EXPECT_FALSE(why.empty());
  }
  // Flipping one bit always changes the byte, so each copy differs from the good tape in exactly
  // one place.
  for (size_t at = 0; at < good.size(); at += 13) {
    std::string bad = good;
    bad[at] ^= 0x04;
    EXPECT_FALSE(decodeTape(bad, why)) << at;
  }
  std::string version = good;
  version[6] = 9;
  EXPECT_FALSE(decodeTape(version, why));
  EXPECT_NE(why.find("version"), std::string::npos) << why;
  EXPECT_FALSE(decodeTape(std::string(kTapeMaxBytes + 1, 'D'), why));
  EXPECT_NE(why.find("too large"), std::string::npos) << why;

  // Out-of-range values behind a good checksum: a forged file.
  RideTape forged = sampleTape(10);
  // encodeTape writes the bad value without complaint, so only decodeTape's own range check can
  // refuse it.
  forged.header.mode = 7;
  EXPECT_FALSE(decodeTape(encodeTape(forged), why));
  EXPECT_NE(why.find("mode"), std::string::npos) << why;
  // A clock the engine could not run on.
  for (double bad : {std::nan(""), -1.0, 1e12}) {
    // A fresh tape each round leaves the clock as the only fault. NaN compares false with
    // everything, so a plain "too low or too high" test would miss it.
    forged = sampleTape(10);
    forged.header.clock.fixedTime = bad;
    EXPECT_FALSE(decodeTape(encodeTape(forged), why)) << bad;
    EXPECT_NE(why.find("clock"), std::string::npos) << why;
  }
  forged = sampleTape(10);
  forged.header.clock.timeScale = -std::numeric_limits<float>::infinity();
  EXPECT_FALSE(decodeTape(encodeTape(forged), why));
  forged = sampleTape(10);
  // Ten frames are numbered 0 to 9, so 10 is the first frame an event may not name.
  forged.events.back().frame = 10;
  EXPECT_FALSE(decodeTape(encodeTape(forged), why));
  EXPECT_NE(why.find("after the last frame"), std::string::npos) << why;
  forged = sampleTape(10);
  // The lowest bit above the kTapeKeyCount key bits.
  forged.frames[3].held = 1u << kTapeKeyCount;
  EXPECT_FALSE(decodeTape(encodeTape(forged), why));
}

}  // namespace
}  // namespace game
