// Sounds kept on disk: read back bit for bit; a file that is cut short, damaged, of another
// build or not a sound file at all is ignored.
#include "engine/audio/sound_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "engine/audio/synth/oscillators.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

// The comparison is exact, scale included, because the cache must change nothing. Names are left
// out and checked separately where they matter.
bool sameSamples(const AudioClip& a, const AudioClip& b) {
  return a.pcm == b.pcm && a.scale == b.scale && a.sampleRate == b.sampleRate &&
         a.channels == b.channels;
}

// A short tone, as a synthesised sound would be, `level` at its peak.
AudioClip tone(const char* name, double hz, double seconds, float level = 0.5f) {
  std::vector<float> samples;
  synth::Phasor phase;
  for (int i = 0; i < int(seconds * synth::kRate); ++i)
    samples.push_back(level * synth::sine(phase.tick(hz)));
  return AudioClip::fromFloats(name, synth::kRate, 1, samples);
}

class SoundCacheTest : public ::testing::Test {
 protected:
  SoundCacheTest() {
    folder_ = fs::temp_directory_path() /
              ("dirtline_sound_cache_" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut off may have left a folder of the same name, and its files could answer a
    // load that ought to find nothing.
    fs::remove_all(folder_);
  }
  ~SoundCacheTest() override { fs::remove_all(folder_); }

  // Reads the whole file, lets the caller change the bytes and writes them back. The inner scope
  // closes the reader before the file is opened again for truncation, and the temporary writer
  // closes at the end of its statement, so the change is on disk on return.
  void rewrite(const fs::path& file, const std::function<void(std::string&)>& change) {
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    change(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }

  fs::path folder_;
};

TEST_F(SoundCacheTest, AStoredSoundReadsBackBitForBitAndOnlyUnderItsOwnKey) {
  const AudioClip made = tone("coin", 988.0, 0.2);
  SoundCache cache(folder_, 42);
  EXPECT_FALSE(cache.load("coin")) << "nothing stored yet";
  ASSERT_TRUE(cache.store(made));
  std::optional<AudioClip> read = cache.load("coin");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->name, "coin");
  EXPECT_TRUE(sameSamples(*read, made));
  EXPECT_FALSE(SoundCache(folder_, 43).load("coin")) << "another build's file is stale";
  EXPECT_FALSE(cache.load("../coin")) << "names stay inside the folder";
  // A store must leave only the finished file behind, so any other extension counts as a leftover.
  for (const fs::directory_entry& e : fs::directory_iterator(folder_))
    EXPECT_EQ(e.path().extension(), ".clip") << "no temporary file left behind";
}

TEST_F(SoundCacheTest, DamagedFilesAreIgnored) {
  SoundCache cache(folder_, 7);
  ASSERT_TRUE(cache.store(tone("button_click", 1800.0, 0.035)));
  const fs::path file = cache.fileFor("button_click");
  const std::string good = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  struct Damage {
    const char* what;
    std::function<void(std::string&)> change;
  };
  // The header takes 48 bytes, with the sample count at offset 24. Cutting at 20 therefore ends
  // the file before the channel count, the middle byte falls among the samples, and eight bytes of
  // 0xff turn the count into the largest 64-bit value.
  const Damage damages[] = {
      {"cut short", [](std::string& b) { b.resize(b.size() - 5); }},
      {"only half a header", [](std::string& b) { b.resize(20); }},
      {"empty", [](std::string& b) { b.clear(); }},
      {"a flipped sample bit", [](std::string& b) { b[b.size() / 2] ^= 0x10; }},
      {"longer than it says", [](std::string& b) { b += "junk"; }},
      {"another kind of file", [](std::string& b) { b[0] = 'X'; }},
      {"an absurd sample count", [](std::string& b) { std::memset(&b[24], 0xff, 8); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // Each kind of damage starts from the intact bytes, and the load that follows proves them
    // good, so the refusal afterwards can only come from that one change.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << good;
    ASSERT_TRUE(cache.load("button_click"));
    rewrite(file, d.change);
    EXPECT_FALSE(cache.load("button_click"));
  }
}

// A file written as a forger would: the right magic, key and checksum around whatever samples
// and header values it likes.
void forge(const fs::path& file, uint64_t key, uint32_t rate, uint32_t channels,
           const std::vector<int16_t>& samples, float scale, uint64_t claimedCount,
           const char* magic = "DLSOUND2") {
  // This has to match the cache's own checksum step for step, with the xor before the multiply and
  // the samples before the scale. Rate, channels and count are not part of it, so forging those
  // needs no other hash.
  uint64_t h = 0xcbf29ce484222325ull;
  auto hash = [&h](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      h ^= static_cast<const unsigned char*>(p)[i];
      h *= 0x100000001b3ull;
    }
  };
  hash(samples.data(), samples.size() * sizeof(int16_t));
  hash(&scale, sizeof scale);
  // Fills the header up to 48 bytes: 8 for the magic, 8 for the key, 4 and 4 for rate and
  // channels, 8 for the count, 8 for the checksum, 4 for the scale and these 4.
  const uint32_t unused = 0;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(magic, 8);
  out.write(reinterpret_cast<const char*>(&key), 8);
  out.write(reinterpret_cast<const char*>(&rate), 4);
  out.write(reinterpret_cast<const char*>(&channels), 4);
  // Written as given, apart from the samples that really follow, so a file can claim more than it
  // holds.
  out.write(reinterpret_cast<const char*>(&claimedCount), 8);
  out.write(reinterpret_cast<const char*>(&h), 8);
  out.write(reinterpret_cast<const char*>(&scale), 4);
  out.write(reinterpret_cast<const char*>(&unused), 4);
  out.write(reinterpret_cast<const char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
}

TEST_F(SoundCacheTest, AForgedFileWithTheRightKeyAndChecksumIsStillRefused) {
  SoundCache cache(folder_, 9);
  fs::create_directories(folder_);
  const AudioClip made = tone("coin", 988.0, 0.2);
  const std::vector<int16_t>& good = made.pcm;
  struct Forgery {
    const char* what;
    uint32_t rate, channels;
    std::vector<int16_t> samples;
    float scale;
    uint64_t claimed;  // 0: the true count
    const char* magic = "DLSOUND2";
  };
  const float s = made.scale;
  // Each entry departs from a loadable file in one respect, and its checksum is computed over its
  // own samples and scale. The refusal therefore has to come from a check of the values
  // themselves.
  const Forgery forgeries[] = {
      {"a NaN scale", synth::kRate, 1, good, std::numeric_limits<float>::quiet_NaN(), 0},
      {"a scale of 1e30", synth::kRate, 1, good, 1e30f, 0},
      {"an infinite scale", synth::kRate, 1, good, std::numeric_limits<float>::infinity(), 0},
      {"a scale that is not a power of two", synth::kRate, 1, good, 0.3f * s, 0},
      {"a zero scale", synth::kRate, 1, good, 0.0f, 0},
      {"a negative scale", synth::kRate, 1, good, -s, 0},
      {"one sample", synth::kRate, 1, {8192}, s, 0},
      {"8 kHz, not the game's rate", 8000, 1, good, s, 0},
      {"odd count for stereo", synth::kRate, 2,
       good.size() % 2 ? good : std::vector<int16_t>(good.begin() + 1, good.end()), s, 0},
      {"a count far beyond the file", synth::kRate, 1, good, s, 60ull * 44100 * 2},
      {"the float format of version 1", synth::kRate, 1, good, s, 0, "DLSOUND1"},
  };
  const fs::path file = cache.fileFor("coin");
  // The control: if this writer's layout or checksum differed from the cache's, every forgery
  // below would be refused for the wrong reason.
  forge(file, 9, synth::kRate, 1, good, s, good.size());
  ASSERT_TRUE(cache.load("coin")) << "the forger's format is the cache's";
  for (const Forgery& f : forgeries) {
    SCOPED_TRACE(f.what);
    // A claim of 0 stands for the real number of samples, so only the entry about the count lies
    // about it.
    forge(file, 9, f.rate, f.channels, f.samples, f.scale, f.claimed ? f.claimed : f.samples.size(),
          f.magic);
    EXPECT_FALSE(cache.load("coin"));
  }
}

TEST_F(SoundCacheTest, AClipMasteredHotForAQuietChannelIsKept) {
  // The ride's music is made about 30 times over full scale for its 0.03 channel: the cache must
  // keep it, or every start makes it again.
  SoundCache cache(folder_, 4);
  const AudioClip hot = tone("music_ride", 220.0, 0.2, 30.0f);
  ASSERT_TRUE(cache.store(hot));
  auto back = cache.load("music_ride");
  ASSERT_TRUE(back);
  EXPECT_TRUE(sameSamples(*back, hot));
  // The scale follows the peak: 30 fits under 32 = 2^5, and 32 / 32768 is 1 / 1024. At that step a
  // peak of 30 is stored as about 30720, inside the 16-bit range.
  EXPECT_EQ(back->scale, 1.0f / 1024.0f) << "30 over full scale: 2^5 / 2^15";
}

TEST_F(SoundCacheTest, TemporariesOfKilledWritersAreSweptAndALiveWritersKept) {
  SoundCache cache(folder_, 3);
  ASSERT_TRUE(cache.store(tone("coin", 988.0, 0.05)));
  const int gone = 999999999;  // no such process
  // The number after "tmp" is the writer's process id, which is how the sweep tells a leftover
  // from a file still being written. The second name carries this test's own id, a process sure to
  // be running.
  const fs::path dead = folder_ / ("crash.clip.tmp" + std::to_string(gone) + "-0");
  const fs::path live = folder_ / ("crash.clip.tmp" + std::to_string(::getpid()) + "-7");
  std::ofstream(dead) << "half a file";
  std::ofstream(live) << "being written";
  // The result is the number of files removed: the dead writer's one, and neither the live one nor
  // the finished clip.
  EXPECT_EQ(cache.sweepTemporaries(), 1);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(cache.load("coin")) << "finished files stay";
}

TEST_F(SoundCacheTest, NothingIsWrittenUntilAllowedOrWhenTheDiskWouldKeepNoMargin) {
  const AudioClip clip = tone("coin", 988.0, 0.05);
  SoundCache later(folder_, 5, {.writable = false});
  EXPECT_FALSE(later.store(clip)) << "before the player's store is open";
  later.allowWrites();
  EXPECT_TRUE(later.store(clip));
  // No disk has 2^62 bytes to spare, so the margin cannot be met. The folder is a separate one
  // because the clip stored above has the same name and key, and the load below would find it.
  SoundCache nearlyFull(folder_ / "other", 5, {.freeMarginBytes = uint64_t(1) << 62});
  EXPECT_FALSE(nearlyFull.store(clip)) << "the margin is kept for the player's progress";
  EXPECT_FALSE(nearlyFull.load("coin"));
}

}  // namespace
}  // namespace dl
