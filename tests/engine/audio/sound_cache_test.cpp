// Sounds kept on disk: read back bit for bit; a file that is cut short, damaged, of another
// build or not a sound file at all is ignored, and the bank makes the sound again and stores a
// good file in its place.
#include "engine/audio/sound_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/audio/synth/sound_bank.h"
#include "engine/core/log.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

// Compares bits and not values, so 0.0 and -0.0 differ. The sizes are compared first, which keeps
// memcmp from reading past the shorter clip.
bool sameSamples(const AudioClip& a, const AudioClip& b) {
  return a.samples.size() == b.samples.size() && a.sampleRate == b.sampleRate &&
         a.channels == b.channels &&
         std::memcmp(a.samples.data(), b.samples.data(), a.samples.size() * sizeof(float)) == 0;
}

class SoundCacheTest : public ::testing::Test {
 protected:
  SoundCacheTest() {
    folder_ = fs::temp_directory_path() /
              ("dirtline_sound_cache_" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left under the same name; an old file would break
    // the tests that begin with nothing stored.
    fs::remove_all(folder_);
  }
  ~SoundCacheTest() override { fs::remove_all(folder_); }

  void rewrite(const fs::path& file, const std::function<void(std::string&)>& change) {
    std::string bytes;
    {
      // The inner block closes the reader before the same file is opened for writing.
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    change(bytes);
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // caller can load the file at once. Truncating keeps the old tail from surviving when the
    // change made the contents shorter.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }

  fs::path folder_;
};

TEST_F(SoundCacheTest, AStoredSoundReadsBackBitForBitAndOnlyUnderItsOwnKey) {
  const AudioClip made = SoundBank::generate("coin");
  // The number is the key that the stored files are tied to; a cache over the same folder with
  // another key must not accept them.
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
  ASSERT_TRUE(cache.store(SoundBank::generate("button_click")));
  const fs::path file = cache.fileFor("button_click");
  // Kept in memory so that each kind of damage is done to an intact file and not to the last
  // case's remains.
  const std::string good = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  struct Damage {
    const char* what;
    std::function<void(std::string&)> change;
  };
  // Each entry breaks a different check: length against header, header size, contents, file kind.
  // In the last one the count becomes the largest 64-bit value, which would overflow when
  // multiplied by the size of a sample, and load still has to return nothing.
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
    // Shows that the restored file loads, so the failure after the change is due to the damage
    // alone.
    ASSERT_TRUE(cache.load("button_click"));
    rewrite(file, d.change);
    EXPECT_FALSE(cache.load("button_click"));
  }
}

TEST_F(SoundCacheTest, ABankMakesWhatItsCacheLacksOrHoldsDamagedAndStoresAGoodCopy) {
  setLogEcho(false);
  auto cache = std::make_shared<const SoundCache>(folder_, 9);
  const AudioClip fresh = SoundBank::generate("transition");
  {
    // Each bank lives in its own block and is gone before the next is made, so a later one can get
    // the sound only from disk or by making it.
    SoundBank first;  // an empty cache: made, then stored
    first.useCache(cache);
    ASSERT_TRUE(sameSamples(*first.get("transition"), fresh));
    EXPECT_EQ(first.fromCache(), 0);
  }
  {
    SoundBank second;  // the next start reads it
    second.useCache(cache);
    ASSERT_TRUE(sameSamples(*second.get("transition"), fresh));
    // The samples would be equal either way; this count is what shows that the file was used.
    EXPECT_EQ(second.fromCache(), 1);
  }
  // The length stays right, so only a check of the contents can notice the change.
  rewrite(cache->fileFor("transition"), [](std::string& b) { b[b.size() - 3] ^= 0x55; });
  {
    SoundBank third;  // a damaged file: made again, and the good copy stored over it
    third.useCache(cache);
    ASSERT_TRUE(sameSamples(*third.get("transition"), fresh));
    EXPECT_EQ(third.fromCache(), 0);
  }
  // Read through the cache itself, because a bank would hide a missing or bad file by making the
  // sound again.
  std::optional<AudioClip> repaired = cache->load("transition");
  ASSERT_TRUE(repaired);
  EXPECT_TRUE(sameSamples(*repaired, fresh));
  {
    SoundBank unwritable;  // a cache it cannot write to: the sound is still made, and said why
    // A plain file now has the name the cache wants for its folder, so no folder can be made there
    // and storing must fail. The sound is still expected in full.
    std::ofstream(folder_ / "blocked") << "a file where the folder should be";
    unwritable.useCache(std::make_shared<const SoundCache>(folder_ / "blocked", 9));
    ASSERT_TRUE(sameSamples(*unwritable.get("transition"), fresh));
  }
  setLogEcho(true);
}

}  // namespace
}  // namespace dl
