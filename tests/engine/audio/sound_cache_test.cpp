// Sounds kept on disk: read back bit for bit; a file that is cut short, damaged, of another
// build or not a sound file at all is ignored.
#include "engine/audio/sound_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/audio/synth/oscillators.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

bool sameSamples(const AudioClip& a, const AudioClip& b) {
  return a.samples.size() == b.samples.size() && a.sampleRate == b.sampleRate &&
         a.channels == b.channels &&
         std::memcmp(a.samples.data(), b.samples.data(), a.samples.size() * sizeof(float)) == 0;
}

// A short tone, as a synthesised sound would be.
AudioClip tone(const char* name, double hz, double seconds) {
  AudioClip c;
  c.name = name;
  c.sampleRate = synth::kRate;
  c.channels = 1;
  synth::Phasor phase;
  for (int i = 0; i < int(seconds * synth::kRate); ++i)
    c.samples.push_back(0.5f * synth::sine(phase.tick(hz)));
  return c;
}

class SoundCacheTest : public ::testing::Test {
 protected:
  SoundCacheTest() {
    folder_ = fs::temp_directory_path() /
              ("dirtline_sound_cache_" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
  }
  ~SoundCacheTest() override { fs::remove_all(folder_); }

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
    std::ofstream(file, std::ios::binary | std::ios::trunc) << good;
    ASSERT_TRUE(cache.load("button_click"));
    rewrite(file, d.change);
    EXPECT_FALSE(cache.load("button_click"));
  }
}

}  // namespace
}  // namespace dl
