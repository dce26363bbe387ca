// The second-copy lock: while one copy of the game has the store, another is never let in to
// write beside it, whatever has been put at the lock file's place; and a lock left by a copy
// killed with SIGKILL never blocks the next start.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/store/sqlite_prefs.h"
#include "store_test_support.h"

namespace {

using namespace storetest;

// Opens the store, says whether it may write, and keeps it open until killed.
int runHold(const fs::path& path) {
  dl::SqlitePrefs prefs(path);
  report("persistent=" + std::to_string(prefs.persistent()));
  for (;;)
    pause();
}

// Opens the store and says whether it may write and who holds it, with the log.
int runSecond(const fs::path& path) {
  dl::SqlitePrefs prefs(path);
  report("persistent=" + std::to_string(prefs.persistent()));
  report("inUseBy=" + std::to_string(prefs.inUseBy()));
  for (const auto& l : dl::logLines())
    report("log=" + l);
  return 0;
}

[[maybe_unused]] const bool kIsChild = runChildIfAsked({{"hold", runHold}, {"second", runSecond}});

// One line from a child that goes on running.
std::string readLine(int fd) {
  std::string line;
  char c = 0;
  while (readSome(fd, &c, 1) == 1 && c != '\n')
    line += c;
  return line;
}

class SecondCopy : public LogTest {
 protected:
  void SetUp() override {
    LogTest::SetUp();
    dl::SqlitePrefs(db_).setInt("coins", 2000);
  }
  // The first copy is started and left running; the second one's report is returned once it
  // has ended; then the first is killed.
  std::string twoCopies(bool asNobody) {
    Child first = spawn("hold", db_, asNobody);
    EXPECT_GT(first.pid, 0);
    firstReport_ = readLine(first.fd);
    Child second = spawn("second", db_, asNobody);
    EXPECT_GT(second.pid, 0);
    std::string out;
    for (const auto& l : readLines(second.fd))
      out += l + "\n";
    EXPECT_EQ(waitExit(second), 0);
    kill(first.pid, SIGKILL);
    waitExit(first);
    return out;
  }
  fs::path lock_ = dir_ / "prefs.sqlite3.lock";
  std::string firstReport_;
};

TEST_F(SecondCopy, IsRefusedBesideAFirstOne) {
  const std::string second = twoCopies(false);
  EXPECT_EQ(firstReport_, "persistent=1");
  EXPECT_NE(second.find("persistent=0"), std::string::npos) << second;
  EXPECT_EQ(second.find("inUseBy=0"), std::string::npos) << second;
  EXPECT_NE(second.find("in use by another copy of the game"), std::string::npos) << second;
}

TEST_F(SecondCopy, ALockLeftByAKilledCopyNeverBlocksAStart) {
  for (int round = 0; round < 3; ++round) {
    Child killed = spawn("hold", db_);
    ASSERT_GT(killed.pid, 0);
    ASSERT_EQ(readLine(killed.fd), "persistent=1");
    kill(killed.pid, SIGKILL);
    waitExit(killed);
    EXPECT_TRUE(fs::exists(lock_));
    dl::SqlitePrefs next(db_);
    EXPECT_TRUE(next.persistent()) << allLog();
    EXPECT_EQ(next.getInt("coins"), 2000);
  }
}

TEST_F(SecondCopy, NeverWritesBesideAnotherWhateverIsAtTheLocksPlace) {
  struct Case {
    const char* what;
    std::function<bool(const fs::path& lock)> plant;  // false: cannot be set up here
    bool asNobody;
  };
  const Case cases[] = {
      {"a directory", [](const fs::path& l) { return fs::create_directory(l); }, false},
      {"a symbolic link to a file",
       [&](const fs::path& l) {
         writeFile(dir_ / "elsewhere", "");
         fs::create_symlink(dir_ / "elsewhere", l);
         return true;
       },
       false},
      {"a dangling symbolic link",
       [&](const fs::path& l) {
         fs::create_symlink(dir_ / "nowhere", l);
         return true;
       },
       false},
      // A run as root left its lock; the player's copies may read it but never write it.
      {"a file of another user",
       [&](const fs::path& l) {
         if (geteuid() != 0 || !othersMayRunSelf()) return false;
         writeFile(l, "");
         fs::permissions(dir_.path(), fs::perms::all);
         return chown(db_.c_str(), kNobody, kNobody) == 0;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(lock_);
    if (!c.plant(lock_)) {
      std::printf("skipped: %s (needs root and a binary user nobody can start)\n", c.what);
      continue;
    }
    const std::string second = twoCopies(c.asNobody);
    const bool both =
        firstReport_ == "persistent=1" && second.find("persistent=1") != std::string::npos;
    EXPECT_FALSE(both) << "two copies write one store:\n" << second;
    // Neither copy writes: the lock file cannot serve; the log says which and why.
    EXPECT_EQ(firstReport_, "persistent=0");
    EXPECT_NE(second.find("its lock file " + lock_.string() + " cannot be used"), std::string::npos)
        << second;
    // What was stored is still read.
    EXPECT_EQ(dl::SqlitePrefs(db_).getInt("coins"), 2000);
  }
}

}  // namespace
