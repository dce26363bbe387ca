// The settings interface's own rules, seen through a backend that records what it is asked to
// persist: writing the value a key already holds is no write, a value for this run only is never
// persisted until it is written for real, and a transaction's writes reach the backend together.
// The stored backends have their tests in tests/engine/store.
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/prefs.h"

namespace {

class RecordingPrefs final : public dl::Prefs {
 public:
  std::vector<std::string> persisted, erased;  // keys, in the order the backend got them
  std::vector<Changes> calls;                  // each call to persist

 protected:
  void persist(const Changes& changes) override {
    calls.push_back(changes);
    for (const auto& [key, value] : changes)
      (value ? persisted : erased).push_back(key);
  }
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

TEST(PrefsInterface, ATransactionsWritesReachTheBackendTogether) {
  RecordingPrefs p;
  p.setInt("coins", 5000);
  p.calls.clear();
  p.transaction([&] {
    p.setInt("coins", p.getInt("coins") - 3000);
    EXPECT_EQ(p.getInt("coins"), 2000) << "a write reads back at once inside a transaction";
    EXPECT_TRUE(p.calls.empty()) << "nothing persisted before the transaction ends";
    p.transaction([&] { p.setInt("Car1", 1); });  // an inner transaction joins the outer one
    EXPECT_TRUE(p.calls.empty());
    p.setInt("coins", 2000);  // no change
    p.setString("gone", "x");
    p.deleteKey("gone");
    p.setIntForThisRun("Car1", 7);  // read for this run; the stored value stays the real write
  });
  ASSERT_EQ(p.calls.size(), 1u);
  const dl::Prefs::Changes& c = p.calls[0];
  EXPECT_EQ(c.size(), 3u);
  EXPECT_EQ(c.at("coins"), dl::Prefs::Value{2000});
  EXPECT_EQ(c.at("Car1"), dl::Prefs::Value{1});
  EXPECT_FALSE(c.at("gone").has_value()) << "a key written and deleted is stored deleted";
  EXPECT_EQ(p.getInt("Car1"), 7);

  p.transaction([] {});  // nothing written: nothing persisted
  EXPECT_EQ(p.calls.size(), 1u);
  EXPECT_FALSE(p.inTransaction());
}

TEST(PrefsInterface, AThrowingTransactionStillPersistsWhatItWrote) {
  // The cache already holds those writes, so the store must not be left behind it.
  RecordingPrefs p;
  EXPECT_THROW(p.transaction([&] {
    p.setInt("coins", 1);
    throw std::runtime_error("stop");
  }),
               std::runtime_error);
  EXPECT_FALSE(p.inTransaction());
  EXPECT_EQ(p.persisted, Keys{"coins"});
  p.setInt("coins", 2);
  EXPECT_EQ(p.calls.size(), 2u) << "writes after it are persisted one by one again";
}

}  // namespace
