// The settings interface's own rules, seen through a backend that records what it is asked to
// persist: writing the value a key already holds is no write, and a value for this run only is
// never persisted until it is written for real. The stored backends have their tests in
// tests/engine/store.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/prefs.h"

namespace {

class RecordingPrefs final : public dl::Prefs {
 public:
  std::vector<std::string> persisted, erased;

 protected:
  void persist(const std::string& key, const Value&) override { persisted.push_back(key); }
  void erase(const std::string& key) override { erased.push_back(key); }
};

using Keys = std::vector<std::string>;

TEST(PrefsInterface, WritingTheHeldValueAgainIsNoWrite) {
  RecordingPrefs p;
  p.setInt("coins", 5);
  p.setInt("coins", 5);
  p.setFloat("volume", 0.0f);
  p.setFloat("volume", 0.0f);
  p.setFloat("volume", -0.0f);  // another float to the store: -0.0 is not 0.0
  p.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
  p.setFloat("nan", std::numeric_limits<float>::quiet_NaN());  // the same NaN
  p.setString("name", "ada");
  p.setString("name", "ada");
  p.setInt("name", 0);  // the same key with another kind is a write
  EXPECT_EQ(p.persisted, (Keys{"coins", "volume", "volume", "nan", "name", "name"}));
  p.deleteKey("coins");
  p.deleteKey("coins");  // nothing left to delete
  EXPECT_EQ(p.erased, (Keys{"coins"}));
}

TEST(PrefsInterface, AValueForThisRunIsPersistedOnlyOnceWrittenForReal) {
  struct Case {
    const char* what;
    int32_t stored;  // 0: the key was never stored
    int32_t forThisRun;
    int32_t written;
  };
  const Case cases[] = {
      {"written later with the same value", 3, 5, 5},
      {"written later with another value", 3, 5, 2},
      {"written later with the stored value", 3, 5, 3},
      {"never stored, then written with the same value", 0, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingPrefs p;
    if (c.stored) p.setInt("Selected_level", c.stored);
    p.persisted.clear();
    p.setIntForThisRun("Selected_level", c.forThisRun);
    EXPECT_EQ(p.getInt("Selected_level"), c.forThisRun);
    EXPECT_TRUE(p.isForThisRun("Selected_level"));
    EXPECT_TRUE(p.persisted.empty());
    p.setInt("Selected_level", c.written);
    EXPECT_EQ(p.persisted, Keys{"Selected_level"}) << "the real write must be saved";
    EXPECT_FALSE(p.isForThisRun("Selected_level"));
    p.setInt("Selected_level", c.written);  // now it is stored: again is no write
    EXPECT_EQ(p.persisted.size(), 1u);
  }
}

TEST(PrefsInterface, DeletingAValueForThisRunForgetsIt) {
  RecordingPrefs p;
  p.setIntForThisRun("fresh", 1);
  p.deleteKey("fresh");
  EXPECT_FALSE(p.hasKey("fresh"));
  EXPECT_FALSE(p.isForThisRun("fresh"));
  p.setInt("fresh", 1);
  EXPECT_EQ(p.persisted, Keys{"fresh"});
}

}  // namespace
