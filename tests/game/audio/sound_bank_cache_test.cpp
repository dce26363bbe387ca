// The bank with a cache on disk: a sound the cache lacks or holds damaged is made again, and a
// good copy stored in its place; a cache it cannot write to costs nothing but a log line.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/audio/sound_cache.h"
#include "engine/core/log.h"
#include "game/audio/sounds/sound_bank.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using dl::AudioClip;

bool sameSamples(const AudioClip& a, const AudioClip& b) {
  return a.pcm == b.pcm && a.scale == b.scale && a.sampleRate == b.sampleRate &&
         a.channels == b.channels;
}

class SoundBankCacheTest : public ::testing::Test {
 protected:
  SoundBankCacheTest() {
    folder_ = fs::temp_directory_path() /
              ("dirtline_bank_cache_" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
  }
  ~SoundBankCacheTest() override { fs::remove_all(folder_); }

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

TEST_F(SoundBankCacheTest, ABankMakesWhatItsCacheLacksOrHoldsDamagedAndStoresAGoodCopy) {
  dl::setLogEcho(false);
  auto cache = std::make_shared<const dl::SoundCache>(folder_, 9);
  const AudioClip fresh = SoundBank::generate("transition");
  {
    SoundBank first;  // an empty cache: made, then stored
    first.useCache(cache);
    ASSERT_TRUE(sameSamples(*first.get("transition"), fresh));
    EXPECT_EQ(first.fromCache(), 0);
  }
  {
    SoundBank second;  // the next start reads it
    second.useCache(cache);
    ASSERT_TRUE(sameSamples(*second.get("transition"), fresh));
    EXPECT_EQ(second.fromCache(), 1);
  }
  rewrite(cache->fileFor("transition"), [](std::string& b) { b[b.size() - 3] ^= 0x55; });
  {
    SoundBank third;  // a damaged file: made again, and the good copy stored over it
    third.useCache(cache);
    ASSERT_TRUE(sameSamples(*third.get("transition"), fresh));
    EXPECT_EQ(third.fromCache(), 0);
  }
  std::optional<AudioClip> repaired = cache->load("transition");
  ASSERT_TRUE(repaired);
  EXPECT_TRUE(sameSamples(*repaired, fresh));
  {
    SoundBank unwritable;  // a cache it cannot write to: the sound is still made, and said why
    std::ofstream(folder_ / "blocked") << "a file where the folder should be";
    unwritable.useCache(std::make_shared<const dl::SoundCache>(folder_ / "blocked", 9));
    ASSERT_TRUE(sameSamples(*unwritable.get("transition"), fresh));
  }
  dl::setLogEcho(true);
}

}  // namespace
}  // namespace game
