// The store's rules: what every backend keeps (MemoryPrefs and SqlitePrefs alike), and the SQLite
// backend's durability across processes, SIGKILL, a full disk and a second copy of the game.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "engine/core/prefs.h"
#include "engine/store/sqlite_prefs.h"
#include "engine/store/wal_checkpointer.h"
#include "store_test_support.h"

namespace {

using namespace storetest;

// Values a writer child stores; the parent checks them in the next process.
void writeFixture(dl::Prefs& p) {
  p.setInt("int.max", std::numeric_limits<int32_t>::max());
  p.setInt("int.min", std::numeric_limits<int32_t>::min());
  p.setFloat("float.tenth", 0.1f);
  p.setFloat("float.negzero", -0.0f);
  p.setFloat("float.inf", -std::numeric_limits<float>::infinity());
  p.setFloat("float.denorm", std::numeric_limits<float>::denorm_min());
  p.setFloat("float.nan", std::numeric_limits<float>::quiet_NaN());
  p.setString("string.unicode", "Dirtline \xe2\x80\x94 piste \xc3\xa9t\xc3\xa9");
  p.setString("string.nul", std::string("a\0b", 3));
  p.setString("string.empty", "");
  p.setString("Robert'); DROP TABLE prefs;--", "key with SQL in it");
  p.setString("", "the empty key");
}

// A level end on a data folder with about 100 KB free: a 1 MB file system of its own (a tmpfs
// in a private mount namespace), filled up to that. The count-up stores every value it shows,
// as a ride that writes per frame would; the full balance must be stored at the end.
int runDiskFull(const fs::path& dir) {
  if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
    report(std::string("skip=no private mount namespace: ") + std::strerror(errno));
    return 0;
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("dirtline-test", dir.c_str(), "tmpfs", 0, "size=1m") != 0) {
    report(std::string("skip=cannot mount a small tmpfs: ") + std::strerror(errno));
    return 0;
  }
  const fs::path db = dir / "prefs.sqlite3";
  auto prefs = std::make_unique<dl::SqlitePrefs>(db);
  prefs->setInt("coins", 10000);
  for (int i = 0; i < 40; ++i)
    prefs->setString("other" + std::to_string(i), std::string(200, 'x'));
  prefs->drainCheckpoints();  // a store at rest: its journal folded back, as every exit leaves it
  {
    std::ofstream filler(dir / "filler", std::ios::binary);
    std::string block(4096, 'f');
    while (filler.write(block.data(), block.size()))
      filler.flush();
  }
  std::error_code ec;
  fs::resize_file(dir / "filler", fs::file_size(dir / "filler", ec) - 100 * 1024, ec);
  for (int coins = 10000; coins <= 12000; coins += 25)
    prefs->setInt("coins", coins);
  report("unsaved=" + std::to_string(prefs->unsavedCount()));
  prefs.reset();
  dl::SqlitePrefs reopened(db);
  report("coins=" + std::to_string(reopened.getInt("coins", -1)));
  for (const auto& l : dl::logLines())
    report("log=" + l);
  return 0;
}

// Writes the fixture over what an earlier process stored; "write-abandon" then exits without
// closing, leaving the journal as a crash leaves it.
int runWrite(const fs::path& path, bool abandon) {
  auto prefs = std::make_unique<dl::SqlitePrefs>(path);
  if (!prefs->persistent()) return 2;
  report("saw doomed=" + std::to_string(prefs->getInt("doomed", -1)));
  prefs->deleteKey("doomed");
  prefs->setString("kind.changes", "now a string");
  writeFixture(*prefs);
  if (prefs->unsavedCount() != 0) return 3;
  report("done");
  if (abandon) _exit(0);  // no destructor: the WAL is left as a crash leaves it
  prefs.reset();
  return 0;
}

// Counts up from the stored counter, reporting each value once its write has returned.
int runCount(const fs::path& path) {
  dl::SqlitePrefs prefs(path);
  if (!prefs.persistent()) return 2;
  int32_t v = prefs.getInt("counter", 0);
  for (int i = 0; i < 10'000'000; ++i) {
    ++v;
    prefs.setInt("counter", v);
    if (prefs.unsavedCount() != 0) return 3;
    // setInt returned: the value is committed. Only now is it reported.
    if (write(kReportFd, &v, sizeof v) != sizeof v) return 4;
  }
  return 5;
}

// A copy of the game riding one level: reads the balance at start, writes a few hundred other
// values during the ride, then stores the balance plus the level's 2,000 coins.
int runRide(const fs::path& path) {
  dl::SqlitePrefs prefs(path);
  if (prefs.inUseBy() != 0) {
    report("refused");
    for (const auto& l : dl::logLines())
      report("log=" + l);
    return 0;
  }
  const int32_t start = prefs.getInt("coins", 0);
  for (int i = 0; i < 300; ++i)
    prefs.setInt("ride.frame", i);
  prefs.setInt("coins", start + 2000);
  report(prefs.unsavedCount() == 0 ? "added" : "unsaved");
  return 0;
}

// Writes in bursts and single writes, each followed by the journal's folding back (which starts
// it over), and reports the syncs the writing thread made meanwhile.
int runSyncCount(const fs::path& path) {
  dl::SqlitePrefs prefs(path);
  if (!prefs.persistent()) return 2;
  prefs.drainCheckpoints();  // the store is open and its journal made
  const long before = mainThreadStoreSyncs();
  if (before < 0) {
    report("skip=the counting library is not loaded");
    return 0;
  }
  for (int round = 0; round < 6; ++round) {
    const int writes = round % 2 ? 1 : 2 * dl::WalCheckpointer::kBurst;
    for (int i = 0; i < writes; ++i)
      prefs.setInt("coins", round * 1000 + i);
    prefs.transaction([&] {
      prefs.setInt("Car1", round);
      prefs.setInt("coins", round);
    });
    prefs.drainCheckpoints();
  }
  report("syncs=" + std::to_string(mainThreadStoreSyncs() - before));
  report("restarts=" + std::to_string(prefs.journalRestartCount()));
  report("unsaved=" + std::to_string(prefs.unsavedCount()));
  return 0;
}

[[maybe_unused]] const bool kIsChild = runChildIfAsked({
    {"sync-count", runSyncCount},
    {"write", [](const fs::path& p) { return runWrite(p, false); }},
    {"write-abandon", [](const fs::path& p) { return runWrite(p, true); }},
    {"count", runCount},
    {"ride", runRide},
    {"disk-full", runDiskFull},
});

// ---------------------------------------------------------------------------------------------
// The base rules, for every backend.

struct MemoryBackend {
  static std::unique_ptr<dl::Prefs> make(const fs::path&) {
    return std::make_unique<dl::MemoryPrefs>();
  }
};
struct SqliteBackend {
  static std::unique_ptr<dl::Prefs> make(const fs::path& dir) {
    return std::make_unique<dl::SqlitePrefs>(dir / "prefs.sqlite3");
  }
};
struct BackendNames {
  template <typename T>
  static std::string GetName(int) {
    return std::is_same_v<T, MemoryBackend> ? "Memory" : "Sqlite";
  }
};

template <typename T>
class PrefsRules : public ::testing::Test {
 protected:
  TempDir dir_;
  std::unique_ptr<dl::Prefs> prefs_ = T::make(dir_.path());
};
using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(PrefsRules, Backends, BackendNames);

TYPED_TEST(PrefsRules, AbsentKeyGivesTheDefault) {
  dl::Prefs& p = *this->prefs_;
  EXPECT_FALSE(p.hasKey("coins"));
  EXPECT_EQ(p.getInt("coins"), 0);
  EXPECT_EQ(p.getInt("coins", 7), 7);
  EXPECT_EQ(p.getFloat("volume"), 0.0f);
  EXPECT_EQ(p.getFloat("volume", 0.5f), 0.5f);
  EXPECT_EQ(p.getString("name"), "");
  EXPECT_EQ(p.getString("name", "rider"), "rider");
  EXPECT_TRUE(p.values().empty());
}

TYPED_TEST(PrefsRules, WrongKindGivesTheDefault) {
  dl::Prefs& p = *this->prefs_;
  p.setInt("level", 3);
  EXPECT_EQ(p.getInt("level", -1), 3);
  EXPECT_EQ(p.getFloat("level", 1.5f), 1.5f);
  EXPECT_EQ(p.getString("level", "none"), "none");
  EXPECT_TRUE(p.hasKey("level"));
  p.setString("level", "three");  // a write may change the kind
  EXPECT_EQ(p.getInt("level", -1), -1);
  EXPECT_EQ(p.getString("level"), "three");
  p.setFloat("level", 2.25f);
  EXPECT_EQ(p.getFloat("level"), 2.25f);
  EXPECT_EQ(p.getString("level", "none"), "none");
}

TYPED_TEST(PrefsRules, HasAndDelete) {
  dl::Prefs& p = *this->prefs_;
  p.setInt("a", 1);
  p.setString("b", "x");
  EXPECT_TRUE(p.hasKey("a"));
  p.deleteKey("a");
  EXPECT_FALSE(p.hasKey("a"));
  EXPECT_EQ(p.getInt("a", 5), 5);
  p.deleteKey("a");        // deleting twice
  p.deleteKey("missing");  // or something never written, is harmless
  EXPECT_TRUE(p.hasKey("b"));
  EXPECT_EQ(p.values().size(), 1u);
}

TYPED_TEST(PrefsRules, KeysAreCaseSensitive) {
  dl::Prefs& p = *this->prefs_;
  p.setInt("Coins", 1);
  p.setInt("coins", 2);
  EXPECT_EQ(p.getInt("Coins"), 1);
  EXPECT_EQ(p.getInt("coins"), 2);
  EXPECT_FALSE(p.hasKey("COINS"));
  p.deleteKey("coins");
  EXPECT_EQ(p.getInt("Coins"), 1);
}

TYPED_TEST(PrefsRules, ValuesReadBackExactly) {
  dl::Prefs& p = *this->prefs_;
  writeFixture(p);
  EXPECT_EQ(p.getInt("int.max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(p.getFloat("float.tenth"), 0.1f);
  EXPECT_TRUE(std::isnan(p.getFloat("float.nan")));
  EXPECT_EQ(p.getString("string.nul"), std::string("a\0b", 3));
  EXPECT_EQ(p.getString(""), "the empty key");
}

// ---------------------------------------------------------------------------------------------
// SqlitePrefs: persistence.

using SqlitePrefsTest = LogTest;

void expectFixture(const dl::Prefs& p) {
  EXPECT_EQ(p.getInt("int.max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(p.getInt("int.min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(p.getFloat("float.tenth"), 0.1f);
  EXPECT_EQ(p.getFloat("float.negzero", 1.0f), 0.0f);
  EXPECT_TRUE(std::signbit(p.getFloat("float.negzero", 1.0f)));
  EXPECT_EQ(p.getFloat("float.inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(p.getFloat("float.denorm"), std::numeric_limits<float>::denorm_min());
  EXPECT_TRUE(p.hasKey("float.nan"));
  EXPECT_TRUE(std::isnan(p.getFloat("float.nan")));
  EXPECT_EQ(p.getString("string.unicode"), "Dirtline \xe2\x80\x94 piste \xc3\xa9t\xc3\xa9");
  EXPECT_EQ(p.getString("string.nul"), std::string("a\0b", 3));
  EXPECT_TRUE(p.hasKey("string.empty"));
  EXPECT_EQ(p.getString("string.empty", "x"), "");
  EXPECT_EQ(p.getString("Robert'); DROP TABLE prefs;--"), "key with SQL in it");
  EXPECT_EQ(p.getString(""), "the empty key");
}

TEST_F(SqlitePrefsTest, ValuesSurviveReopening) {
  {
    dl::SqlitePrefs p(db_);
    ASSERT_TRUE(p.persistent());
    EXPECT_FALSE(p.setAside());
    writeFixture(p);
    p.setInt("kind.changes", 1);
    p.setFloat("kind.changes", 1.0f);  // replaced, not added: one row per key
    p.setString("long", std::string(1 << 20, 'z'));
    p.setInt("gone", 1);
    p.deleteKey("gone");
  }
  dl::SqlitePrefs p(db_);
  ASSERT_TRUE(p.persistent());
  expectFixture(p);
  EXPECT_EQ(p.getFloat("kind.changes"), 1.0f);
  EXPECT_EQ(p.getInt("kind.changes", -1), -1);
  EXPECT_EQ(p.getString("long").size(), size_t{1} << 20);
  EXPECT_FALSE(p.hasKey("gone"));
  EXPECT_EQ(p.values().size(), 14u);
  EXPECT_EQ(dl::logLines().size(), 0u) << allLog();
}

TEST_F(SqlitePrefsTest, AValueForThisRunIsReadButNeverStoredUntilReallyWritten) {
  {
    dl::SqlitePrefs p(db_);
    p.setInt("Selected_level", 3);
  }
  {
    dl::SqlitePrefs p(db_);
    p.setIntForThisRun("Selected_level", 5);
    EXPECT_EQ(p.getInt("Selected_level"), 5);
    EXPECT_TRUE(p.hasKey("Selected_level"));
    p.setIntForThisRun("fresh", 1);  // a key the store does not hold
  }
  {
    dl::SqlitePrefs p(db_);
    EXPECT_EQ(p.getInt("Selected_level"), 3) << "the player's own selection stays stored";
    EXPECT_FALSE(p.hasKey("fresh"));
    p.setIntForThisRun("Selected_level", 5);
    p.setInt("Selected_level", 2);  // a real choice later in the run is kept
    EXPECT_FALSE(p.isForThisRun("Selected_level"));
  }
  dl::SqlitePrefs p(db_);
  EXPECT_EQ(p.getInt("Selected_level"), 2);
}

TEST_F(SqlitePrefsTest, ValuesWrittenByOneProcessAreReadByTheNext) {
  for (const std::string mode : {"write", "write-abandon"}) {
    SCOPED_TRACE(mode);
    fs::remove(db_);
    {
      dl::SqlitePrefs p(db_);
      p.setInt("doomed", 42);
      p.setInt("kind.changes", 7);
    }
    Child c = spawn(mode, db_);
    ASSERT_GT(c.pid, 0);
    std::vector<std::string> lines = readLines(c.fd);
    int status = waitExit(c);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_EQ(lines, (std::vector<std::string>{"saw doomed=42", "done"}));
    if (mode == "write-abandon") {
      EXPECT_TRUE(fs::exists(dir_ / "prefs.sqlite3-wal"));
    }

    dl::SqlitePrefs p(db_);
    ASSERT_TRUE(p.persistent());
    expectFixture(p);
    EXPECT_FALSE(p.hasKey("doomed"));
    EXPECT_EQ(p.getString("kind.changes"), "now a string");
  }
}

TEST_F(SqlitePrefsTest, SigkillDuringWritesKeepsTheLastCommittedValue) {
  // Each round kills a writer after a different number of reported commits (so the kill lands
  // at varied moments, including around WAL checkpoints), then checks the file opens and holds
  // the last reported value, or the one after it (committed but not yet reported). The next
  // round's writer continues from what it finds, after recovering the killed one's WAL.
  int32_t expected = 0;
  for (int kills : {1, 37, 400, 1100, 2600}) {
    SCOPED_TRACE("kill after " + std::to_string(kills) + " reports");
    Child c = spawn("count", db_);
    ASSERT_GT(c.pid, 0);
    int32_t last = 0;
    int got = 0;
    for (; got < kills; ++got) {
      int32_t v = 0;
      ASSERT_EQ(readSome(c.fd, &v, sizeof v), sizeof v) << "the writer stopped early";
      ASSERT_EQ(v, expected + 1) << "the writer did not continue from the stored value";
      last = expected = v;
    }
    ASSERT_EQ(kill(c.pid, SIGKILL), 0);
    for (int32_t v = 0; readSome(c.fd, &v, sizeof v) == sizeof v;) {  // reports already sent
      ASSERT_EQ(v, last + 1);
      last = expected = v;
    }
    int status = waitExit(c);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    dl::SqlitePrefs p(db_);
    ASSERT_TRUE(p.persistent()) << allLog();
    EXPECT_FALSE(p.setAside());
    int32_t stored = p.getInt("counter", -1);
    EXPECT_GE(stored, last);
    EXPECT_LE(stored, last + 1);
    expected = stored;
  }
  EXPECT_EQ(dl::logLines().size(), 0u) << allLog();
}

TEST_F(SqlitePrefsTest, AFailedWriteIsKeptAndRetriedWithTheNextWrite) {
  auto store = std::make_unique<dl::SqlitePrefs>(db_, std::chrono::milliseconds(0));
  dl::SqlitePrefs& p = *store;
  ASSERT_TRUE(p.persistent());
  p.setInt("early", 1);
  p.setInt("doomed", 1);

  // Another connection (say a second copy of the game) holds the write lock.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  p.setInt("coins", 10);
  p.setInt("coins", 11);
  p.deleteKey("doomed");
  EXPECT_EQ(p.getInt("coins"), 11);  // the cache has it at once
  EXPECT_EQ(p.unsavedCount(), 2u);
  EXPECT_EQ(logLinesWith("could not save"), 1u) << allLog();  // logged once, not per write
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  p.setInt("gems", 3);
  EXPECT_EQ(p.unsavedCount(), 0u);
  EXPECT_EQ(logLinesWith("saved to"), 1u) << allLog();

  // Closed before the next store opens: its checkpoint thread could otherwise hold the lock
  // just when the next one's close retries, and that one waits 0 ms.
  store.reset();

  // And at close, for a failure that nothing else retried.
  ASSERT_EQ(sqlite3_open(db_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto q = std::make_unique<dl::SqlitePrefs>(db_, std::chrono::milliseconds(0));
  q->setInt("last", 5);
  EXPECT_EQ(q->unsavedCount(), 1u);
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  q.reset();

  dl::SqlitePrefs r(db_);
  EXPECT_EQ(r.getInt("early"), 1);
  EXPECT_EQ(r.getInt("coins"), 11);
  EXPECT_FALSE(r.hasKey("doomed"));
  EXPECT_EQ(r.getInt("gems"), 3);
  EXPECT_EQ(r.getInt("last"), 5);
}

TEST_F(SqlitePrefsTest, TwoCopiesOfTheGameNeverLoseACoin) {
  // Two copies started together on a fresh folder: each stores its level's coins, or is refused
  // the file; the stored balance holds every coin of every copy that was not refused.
  for (int trial = 0; trial < 6; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    fs::remove(db_);
    Child a = spawn("ride", db_);
    Child b = spawn("ride", db_);
    ASSERT_GT(a.pid, 0);
    ASSERT_GT(b.pid, 0);
    int added = 0;
    for (Child* c : {&a, &b}) {
      std::vector<std::string> lines = readLines(c->fd);
      ASSERT_FALSE(lines.empty());
      if (lines[0] == "added")
        ++added;
      else if (lines[0] == "refused")
        EXPECT_NE(lines.at(1).find("in use by another copy of the game"), std::string::npos);
      else
        ADD_FAILURE() << lines[0];
      EXPECT_EQ(waitExit(*c), 0);
    }
    EXPECT_GE(added, 1);
    EXPECT_EQ(dl::SqlitePrefs(db_).getInt("coins"), 2000 * added);
  }
}

TEST_F(SqlitePrefsTest, ALevelEndOnANearlyFullDiskStoresTheFullBalance) {
  Child c = spawn("disk-full", dir_.path());
  ASSERT_GT(c.pid, 0);
  std::map<std::string, std::string> r;
  for (const auto& l : readLines(c.fd)) {
    auto eq = l.find('=');
    if (eq != std::string::npos) r[l.substr(0, eq)] += l.substr(eq + 1) + "\n";
  }
  EXPECT_EQ(waitExit(c), 0);
  if (r.count("skip")) GTEST_SKIP() << r["skip"];
  EXPECT_EQ(r["coins"], "12000\n") << r["log"];
  EXPECT_EQ(r["unsaved"], "0\n") << r["log"];
}

TEST_F(SqlitePrefsTest, TheJournalIsFoldedBackOffTheGameThread) {
  dl::SqlitePrefs p(db_);
  for (int i = 0; i < 3 * dl::WalCheckpointer::kBurst; ++i)
    p.setInt("coins", i);
  p.setInt("coins", 95);  // the same value again is no write
  p.setInt("coins", 95);
  p.setFloat("volume", -0.0f);
  p.setFloat("volume", 0.0f);  // a different float
  EXPECT_EQ(p.commitCount(), 3u * dl::WalCheckpointer::kBurst + 2u);
  p.drainCheckpoints();
  EXPECT_GE(p.checkpointCount(), 1u);
  // The database file itself (read without its journal) holds a balance of the last burst.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(("file:" + db_.string() + "?immutable=1").c_str(), &raw,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr),
            SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT value FROM prefs WHERE key = 'coins'", -1, &s, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_GE(sqlite3_column_int(s, 0), 2 * dl::WalCheckpointer::kBurst - 1);
  sqlite3_finalize(s);
  sqlite3_close(raw);
}

TEST_F(SqlitePrefsTest, TheWritingThreadNeverSyncs) {
  // Every fsync and fdatasync is the checkpointer's, the one that starts the journal over too:
  // the writer only appends.
  Child c = spawn("sync-count", db_, false, killAtWrite(0));
  ASSERT_GT(c.pid, 0);
  std::map<std::string, std::string> r;
  for (const auto& l : readLines(c.fd)) {
    auto eq = l.find('=');
    if (eq != std::string::npos) r[l.substr(0, eq)] = l.substr(eq + 1);
  }
  EXPECT_EQ(waitExit(c), 0);
  if (r.count("skip")) GTEST_SKIP() << r["skip"];
  EXPECT_EQ(r["syncs"], "0");
  EXPECT_GE(std::stol(r["restarts"]), 6) << "the journal was not started over each time";
  EXPECT_EQ(r["unsaved"], "0");
  dl::SqlitePrefs p(db_);
  EXPECT_EQ(p.getInt("coins"), 5);
  EXPECT_EQ(p.getInt("Car1"), 5);
}

}  // namespace
