// Several keys written as one transaction of the store: one commit, all or none of them in the
// file whatever fails, and a kill at any of its writes leaves the coins and what they bought
// together.
#include <signal.h>

#include <memory>
#include <string>

#include "engine/store/sqlite_prefs.h"
#include "store_test_support.h"

namespace {

using namespace storetest;

// A purchase: 3,000 coins paid for bike 1, with a receipt long enough to take pages of its own.
void buyBike(dl::Prefs& p) {
  p.transaction([&] {
    p.setInt("coins", p.getInt("coins") - 3000);
    p.setInt("Car1", 1);
    p.setString("receipt", std::string(6000, 'r'));
  });
}

int runPay(const fs::path& path) {
  dl::SqlitePrefs p(path);
  if (!p.persistent()) return 2;
  buyBike(p);
  report(p.unsavedCount() == 0 ? "paid" : "unsaved");
  return 0;
}

[[maybe_unused]] const bool kIsChild = runChildIfAsked({{"pay", runPay}});

using StoreTransaction = LogTest;

TEST_F(StoreTransaction, IsOneCommitReadBackAtOnce) {
  {
    dl::SqlitePrefs p(db_);
    p.setInt("coins", 5000);
    p.setString("old", "x");
    const uint64_t before = p.commitCount();
    p.transaction([&] {
      buyBike(p);  // a transaction inside joins this one
      p.deleteKey("old");
      EXPECT_EQ(p.getInt("coins"), 2000);
      EXPECT_EQ(p.commitCount(), before);
    });
    EXPECT_EQ(p.commitCount(), before + 1);
  }
  dl::SqlitePrefs p(db_);
  EXPECT_EQ(p.getInt("coins"), 2000);
  EXPECT_EQ(p.getInt("Car1"), 1);
  EXPECT_FALSE(p.hasKey("old"));
  EXPECT_EQ(dl::logLines().size(), 0u) << allLog();
}

TEST_F(StoreTransaction, AFailedOneLeavesNoneOfItsWritesAndIsRetriedWhole) {
  dl::SqlitePrefs p(db_, std::chrono::milliseconds(0));
  p.setInt("coins", 5000);
  // Another connection (say a second copy of the game) holds the write lock.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  buyBike(p);
  EXPECT_EQ(p.getInt("coins"), 2000);
  EXPECT_EQ(p.unsavedCount(), 3u);
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  {
    dl::SqlitePrefs meanwhile(db_);  // what a kill now would leave
    EXPECT_EQ(meanwhile.getInt("coins"), 5000);
    EXPECT_FALSE(meanwhile.hasKey("Car1"));
  }
  p.setInt("gems", 1);  // the next write takes the failed transaction with it
  EXPECT_EQ(p.unsavedCount(), 0u);
  dl::SqlitePrefs after(db_);
  EXPECT_EQ(after.getInt("coins"), 2000);
  EXPECT_EQ(after.getInt("Car1"), 1);
  EXPECT_EQ(after.getInt("gems"), 1);
}

TEST_F(StoreTransaction, AKillAtAnyOfItsWritesLeavesTheCoinsAndTheBikeTogether) {
  int kills = 0;
  bool finished = false;
  for (long n = 1; n < 200 && !finished; ++n) {
    SCOPED_TRACE("killed at write " + std::to_string(n));
    for (const char* side : {"", "-wal", "-shm"})
      fs::remove(db_.string() + side);
    {
      dl::SqlitePrefs seed(db_);
      seed.setInt("coins", 5000);
    }
    Child c = spawn("pay", db_, false, killAtWrite(n));
    ASSERT_GT(c.pid, 0);
    const std::vector<std::string> lines = readLines(c.fd);
    const int status = waitExit(c);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
      ++kills;
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
      EXPECT_EQ(lines, std::vector<std::string>{"paid"});
      finished = true;
    }
    dl::SqlitePrefs p(db_);
    ASSERT_TRUE(p.persistent()) << allLog();
    EXPECT_FALSE(p.setAside()) << allLog();
    const bool bought = p.getInt("Car1") == 1;
    EXPECT_EQ(p.getInt("coins"), bought ? 2000 : 5000) << (bought ? "paid twice" : "coins lost");
    EXPECT_EQ(p.hasKey("receipt"), bought);
  }
  EXPECT_TRUE(finished);
  EXPECT_GE(kills, 3) << "the purchase took fewer writes than it should";
}

}  // namespace
