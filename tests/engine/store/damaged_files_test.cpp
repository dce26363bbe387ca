// Files the store finds in its place: damaged ones are set aside (keeping every row that can
// still be read) and the store starts fresh; a newer layout is used in place; where nothing can
// be written the values live in memory for the run. Nothing here crashes the game.
#include <sys/stat.h>

#include <map>
#include <memory>

#include "engine/store/sqlite_prefs.h"
#include "store_test_support.h"

namespace {

using namespace storetest;

using SqlitePrefsTest = LogTest;

// Opens the store and reports what it found, then writes coins=99.
int runProbe(const fs::path& path) {
  report("started");
  dl::SqlitePrefs prefs(path);
  report("persistent=" + std::to_string(prefs.persistent()));
  report("aside=" + (prefs.setAside() ? prefs.setAside()->string() : std::string()));
  report("coins=" + std::to_string(prefs.getInt("coins", -1)));
  prefs.setInt("coins", 99);
  report("after=" + std::to_string(prefs.getInt("coins", -1)));
  for (const auto& l : dl::logLines())
    report("log=" + l);
  return 0;
}

[[maybe_unused]] const bool kIsChild = runChildIfAsked({{"probe", runProbe}});

TEST_F(SqlitePrefsTest, RowsThisVersionCannotReadAreIgnored) {
  { dl::SqlitePrefs p(db_); }
  rawExec(db_,
          "INSERT INTO prefs VALUES ('good', 'int', 4);"
          "INSERT INTO prefs VALUES ('text.as.int', 'int', 'four');"
          "INSERT INTO prefs VALUES ('too.big', 'int', 5000000000);"
          "INSERT INTO prefs VALUES ('blob', 'string', x'00ff');");
  dl::SqlitePrefs p(db_);
  ASSERT_TRUE(p.persistent());
  EXPECT_FALSE(p.setAside());
  EXPECT_EQ(p.getInt("good"), 4);
  EXPECT_EQ(p.values().size(), 1u);
  EXPECT_EQ(logLinesWith("ignored 3 unreadable entries"), 1u) << allLog();
  p.setInt("too.big", 5);  // a write replaces the row
  EXPECT_EQ(dl::SqlitePrefs(db_).getInt("too.big"), 5);
}

TEST_F(SqlitePrefsTest, AnEmptyFileIsANewDatabase) {
  writeFile(db_, "");
  dl::SqlitePrefs p(db_);
  EXPECT_TRUE(p.persistent());
  EXPECT_FALSE(p.setAside());
  p.setInt("coins", 3);
  EXPECT_EQ(dl::SqlitePrefs(db_).getInt("coins"), 3);
  EXPECT_EQ(dl::logLines().size(), 0u) << allLog();
}

// ---------------------------------------------------------------------------------------------
// SqlitePrefs: damaged files are moved aside; unusable places fall back to memory.

// Checks a damaged file was set aside with one log line and the store starts fresh and works.
void expectFreshAfterDamage(const fs::path& db, const dl::SqlitePrefs& p, const char* why) {
  ASSERT_TRUE(p.persistent()) << allLog();
  ASSERT_TRUE(p.setAside());
  const fs::path aside = *p.setAside();
  EXPECT_EQ(aside.parent_path(), db.parent_path());
  EXPECT_EQ(aside.filename().string().rfind("prefs.sqlite3.damaged-", 0), 0u) << aside;
  EXPECT_TRUE(fs::exists(aside));
  EXPECT_TRUE(p.values().empty());
  EXPECT_EQ(p.getInt("coins", 7), 7);
  EXPECT_EQ(dl::logLines().size(), 1u) << allLog();
  EXPECT_EQ(logLinesWith(db.string() + " is damaged (" + why), 1u) << allLog();
  EXPECT_EQ(logLinesWith("moved it to " + aside.string() + " and started with default settings"),
            1u)
      << allLog();
}

// And that the fresh file keeps what is written to it.
void expectFreshFileWorks(const fs::path& db) {
  {
    dl::SqlitePrefs p(db);
    p.setInt("coins", 12);
  }
  dl::SqlitePrefs p(db);
  EXPECT_EQ(p.getInt("coins"), 12);
  EXPECT_FALSE(p.setAside());
}

TEST_F(SqlitePrefsTest, GarbageFileIsMovedAside) {
  const std::string bytes = garbage(10000);
  writeFile(db_, bytes);
  writeFile(dir_ / "prefs.sqlite3-wal", garbage(5000));  // a stale journal goes with it
  {
    dl::SqlitePrefs p(db_);
    expectFreshAfterDamage(db_, p, "not a SQLite database");
    EXPECT_EQ(readFile(*p.setAside()), bytes);  // kept as it was, for whoever wants to look
    EXPECT_TRUE(fs::exists(p.setAside()->string() + "-wal"));
  }
  expectFreshFileWorks(db_);
}

TEST_F(SqlitePrefsTest, GarbageBehindAValidHeaderIsMovedAside) {
  writeFile(db_, std::string("SQLite format 3\0", 16) + garbage(8000));
  {
    dl::SqlitePrefs p(db_);
    expectFreshAfterDamage(db_, p, "");  // SQLite's own verdict
  }
  expectFreshFileWorks(db_);
}

TEST_F(SqlitePrefsTest, DirectoryInPlaceOfTheFileIsMovedAside) {
  fs::create_directory(db_);
  writeFile(db_ / "inside.txt", "hello");
  {
    dl::SqlitePrefs p(db_);
    expectFreshAfterDamage(db_, p, "a directory is in its place");
    EXPECT_EQ(readFile(*p.setAside() / "inside.txt"), "hello");
  }
  expectFreshFileWorks(db_);
}

TEST_F(SqlitePrefsTest, FifoInPlaceOfTheFileIsMovedAsideWithoutBlocking) {
  ASSERT_EQ(mkfifo(db_.c_str(), 0600), 0);
  {
    dl::SqlitePrefs p(db_);
    expectFreshAfterDamage(db_, p, "something that is not a regular file");
  }
  expectFreshFileWorks(db_);
}

TEST_F(SqlitePrefsTest, ForeignSchemaIsMovedAside) {
  struct Case {
    const char* sql;
    const char* why;
  };
  const Case cases[] = {
      {"CREATE TABLE scores (name TEXT, points INTEGER);", "unknown schema version 0"},
      {"CREATE TABLE prefs (name TEXT, data BLOB); PRAGMA user_version = 1;",
       "unexpected columns in table prefs"},
      {"CREATE TABLE prefs (kind, key TEXT PRIMARY KEY, value); PRAGMA user_version = 1;",
       "unexpected columns in table prefs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    dl::clearLog();
    fs::remove(db_);
    rawExec(db_, c.sql);
    const std::string bytes = readFile(db_);
    {
      dl::SqlitePrefs p(db_);
      expectFreshAfterDamage(db_, p, c.why);
      EXPECT_EQ(readFile(*p.setAside()), bytes);  // not even switched to WAL
    }
    expectFreshFileWorks(db_);
  }
}

TEST_F(SqlitePrefsTest, ANewerLayoutIsUsedInPlace) {
  // A later version may add columns and tables; while our three columns are there the file is
  // read and written through them, and what the later version keeps beside them stays.
  const char* layouts[] = {
      "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind, value) WITHOUT ROWID;"
      "CREATE TABLE extra (x); PRAGMA user_version = 1;",
      "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind, value, synced INTEGER DEFAULT 0);"
      "PRAGMA user_version = 9;",
  };
  for (const char* layout : layouts) {
    SCOPED_TRACE(layout);
    dl::clearLog();
    fs::remove(db_);
    rawExec(db_, std::string(layout) +
                     "INSERT INTO prefs (key, kind, value) VALUES ('coins', "
                     "'int', 1200), ('name', 'string', 'ada');");
    {
      dl::SqlitePrefs p(db_);
      ASSERT_TRUE(p.persistent()) << allLog();
      EXPECT_FALSE(p.setAside());
      EXPECT_EQ(p.getInt("coins"), 1200);
      EXPECT_EQ(p.getString("name"), "ada");
      p.setInt("coins", 1300);
      EXPECT_EQ(p.unsavedCount(), 0u);
      EXPECT_EQ(logLinesWith("a newer layout"), 1u) << allLog();
    }
    dl::SqlitePrefs again(db_);
    EXPECT_EQ(again.getInt("coins"), 1300);
    EXPECT_FALSE(again.setAside());
  }
  rawExec(db_,
          "UPDATE prefs SET synced = 1; INSERT INTO prefs (key, kind, value) VALUES "
          "('gems', 'int', 2);");
  { dl::SqlitePrefs(db_).setInt("coins", 1400); }
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(db_.c_str(), &raw), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT value, synced FROM prefs WHERE key = 'coins'", -1, &s,
                               nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), 1400);
  EXPECT_EQ(sqlite3_column_int(s, 1), 1);  // the later version's column kept its value
  sqlite3_finalize(s);
  sqlite3_close(raw);
}

TEST_F(SqlitePrefsTest, AStoreThatFailsItsCheckKeepsEveryRowThatCanBeRead) {
  // One row the table's check refuses, and a damaged page in the middle of the table: the file
  // is set aside, and the fresh one starts with every row still readable.
  {
    dl::SqlitePrefs p(db_);
    p.setInt("aaa.coins", 12000);
    for (int i = 0; i < 400; ++i)
      p.setString("key" + std::to_string(1000 + i), std::string(100, 'v'));
    p.setInt("zzz.gems", 7);
  }
  rawExec(db_,
          "PRAGMA ignore_check_constraints = 1;"
          "INSERT INTO prefs (key, kind, value) VALUES ('bad', 'bool', 1);");
  std::string bytes = readFile(db_);
  const size_t pages = bytes.size() / 4096;
  ASSERT_GT(pages, 10u);
  const size_t middle = pages / 2;
  for (size_t i = middle * 4096; i < (middle + 1) * 4096; ++i)
    bytes[i] = '\xff';
  writeFile(db_, bytes);
  {
    dl::SqlitePrefs p(db_);
    ASSERT_TRUE(p.persistent()) << allLog();
    ASSERT_TRUE(p.setAside());
    EXPECT_EQ(p.getInt("aaa.coins"), 12000) << allLog();
    EXPECT_EQ(p.getInt("zzz.gems"), 7);
    EXPECT_FALSE(p.hasKey("bad"));
    EXPECT_GT(p.values().size(), 300u);
    EXPECT_LT(p.values().size(), 402u);  // the damaged page's rows are gone
    EXPECT_EQ(logLinesWith("setting(s) that could still be read"), 1u) << allLog();
  }
  dl::SqlitePrefs fresh(db_);
  EXPECT_FALSE(fresh.setAside());
  EXPECT_EQ(fresh.getInt("aaa.coins"), 12000);
}

TEST_F(SqlitePrefsTest, CorruptPagesAreMovedAside) {
  {
    dl::SqlitePrefs p(db_);
    for (int i = 0; i < 400; ++i)
      p.setString("key" + std::to_string(i), std::string(100, 'v'));
  }  // closed: the WAL is checkpointed into the file
  std::string bytes = readFile(db_);
  ASSERT_GT(bytes.size(), 4u * 4096u);
  for (size_t i = 4096; i < 3 * 4096; ++i)
    bytes[i] = '\xff';  // pages 2 and 3
  writeFile(db_, bytes);
  {
    dl::SqlitePrefs p(db_);
    expectFreshAfterDamage(db_, p, "");
  }
  expectFreshFileWorks(db_);
}

TEST_F(SqlitePrefsTest, NoWritableFolderKeepsValuesInMemory) {
  writeFile(dir_ / "file", "a regular file where a folder should be");
  const fs::path db = dir_ / "file" / "prefs.sqlite3";
  dl::SqlitePrefs p(db);
  EXPECT_FALSE(p.persistent());
  EXPECT_FALSE(p.setAside());
  EXPECT_EQ(logLinesWith("cannot save settings to " + db.string()), 1u) << allLog();
  EXPECT_EQ(logLinesWith("kept in memory for this run"), 1u) << allLog();
  p.setInt("coins", 5);
  p.setString("name", "x");
  p.deleteKey("name");
  EXPECT_EQ(p.getInt("coins"), 5);
  EXPECT_FALSE(p.hasKey("name"));
  EXPECT_EQ(dl::logLines().size(), 1u) << allLog();
}

// Permission cases: root ignores file modes, so these run the store as user nobody.
class UnprivilegedTest : public LogTest {
 protected:
  void SetUp() override {
    LogTest::SetUp();
    asNobody_ = geteuid() == 0;
    if (asNobody_) fs::permissions(dir_.path(), fs::perms::all);  // nobody may work in it
  }
  // Saves coins=3 in a database as the folder's owner would (its lock file with it).
  void savedDatabase() {
    {
      dl::SqlitePrefs p(db_);
      p.setInt("coins", 3);
    }
    if (asNobody_) {
      ASSERT_EQ(chown(db_.c_str(), kNobody, kNobody), 0);
      ASSERT_EQ(chown((db_.string() + ".lock").c_str(), kNobody, kNobody), 0);
    }
  }
  // Opens the store in a child (as nobody when we are root) and returns what it reported.
  std::map<std::string, std::string> probe() {
    std::map<std::string, std::string> out;
    Child c = spawn("probe", db_, asNobody_);
    EXPECT_GT(c.pid, 0);
    if (c.pid <= 0) return out;
    std::vector<std::string> lines = readLines(c.fd);
    int status = waitExit(c);
    if (lines.empty() || lines[0] != "started") {
      out["skip"] =
          "could not run the store as user nobody (status " + std::to_string(status) + ")";
      return out;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (const auto& l : lines) {
      auto eq = l.find('=');
      if (eq == std::string::npos) continue;
      std::string& v = out[l.substr(0, eq)];
      v += (v.empty() ? "" : "\n") + l.substr(eq + 1);
    }
    return out;
  }
  bool asNobody_ = false;
};

TEST_F(UnprivilegedTest, UnreadableFileIsMovedAside) {
  savedDatabase();
  fs::permissions(db_, fs::perms::none);
  auto r = probe();
  if (r.count("skip")) GTEST_SKIP() << r["skip"];
  EXPECT_EQ(r["persistent"], "1") << r["log"];
  EXPECT_EQ(r["coins"], "-1");
  EXPECT_EQ(r["after"], "99");
  ASSERT_FALSE(r["aside"].empty());
  EXPECT_TRUE(fs::exists(r["aside"]));
  EXPECT_NE(r["log"].find("is damaged (the file cannot be read: Permission denied); moved it to " +
                          r["aside"]),
            std::string::npos)
      << r["log"];
  EXPECT_EQ(r["log"].find('\n'), std::string::npos) << "one line: " << r["log"];
  fs::permissions(dir_.path(), fs::perms::owner_all);
  EXPECT_EQ(dl::SqlitePrefs(db_).getInt("coins"), 99);
}

TEST_F(UnprivilegedTest, ReadOnlyFolderLoadsSavedValuesAndKeepsChangesInMemory) {
  savedDatabase();
  fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  const std::string before = readFile(db_);
  auto r = probe();
  if (r.count("skip")) GTEST_SKIP() << r["skip"];
  EXPECT_EQ(r["persistent"], "0");
  EXPECT_EQ(r["aside"], "");
  EXPECT_EQ(r["coins"], "3");  // the saved value is still there for this run
  EXPECT_EQ(r["after"], "99");
  EXPECT_NE(r["log"].find("cannot save settings to " + db_.string()), std::string::npos)
      << r["log"];
  EXPECT_NE(r["log"].find("loaded the saved settings"), std::string::npos) << r["log"];
  EXPECT_EQ(readFile(db_), before);  // left alone
}

TEST_F(UnprivilegedTest, ReadOnlyFileLoadsSavedValuesAndKeepsChangesInMemory) {
  savedDatabase();
  fs::permissions(db_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string before = readFile(db_);
  auto r = probe();
  if (r.count("skip")) GTEST_SKIP() << r["skip"];
  EXPECT_EQ(r["persistent"], "0");
  EXPECT_EQ(r["aside"], "");
  EXPECT_EQ(r["coins"], "3");
  EXPECT_EQ(r["after"], "99");
  EXPECT_NE(r["log"].find("(the file is read-only); loaded the saved settings"), std::string::npos)
      << r["log"];
  EXPECT_EQ(readFile(db_), before);
}

TEST_F(UnprivilegedTest, ReadOnlyFolderWithoutDatabaseStartsWithDefaultsInMemory) {
  fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  auto r = probe();
  if (r.count("skip")) GTEST_SKIP() << r["skip"];
  EXPECT_EQ(r["persistent"], "0");
  EXPECT_EQ(r["coins"], "-1");
  EXPECT_EQ(r["after"], "99");
  EXPECT_NE(r["log"].find("settings are kept in memory for this run"), std::string::npos)
      << r["log"];
  EXPECT_FALSE(fs::exists(db_));
}

}  // namespace
