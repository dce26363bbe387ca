// The settings store: the rules every backend keeps (MemoryPrefs and SqlitePrefs alike), the
// SQLite backend's durability across processes and SIGKILL, its handling of damaged or unusable
// files, and the data folder rules.
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>  // only to build files a crash, a user or another program could leave behind
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/data_dir.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/sqlite_prefs.h"
#include "engine/core/wal_checkpointer.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------------------------
// Child processes. The test binary re-executes itself with these variables set; the child runs
// before main() (from a static initialiser below), reports through a pipe on kReportFd, and
// exits. So every child is a fresh process that never shares SQLite state with the parent.

constexpr const char* kModeEnv = "DIRTLINE_PREFS_TEST_CHILD";
constexpr const char* kPathEnv = "DIRTLINE_PREFS_TEST_PATH";
constexpr int kReportFd = 100;
constexpr uid_t kNobody = 65534;

void report(const std::string& line) {
  std::string l = line + "\n";
  if (write(kReportFd, l.data(), l.size()) != static_cast<ssize_t>(l.size())) _exit(4);
}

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

int runChild(const std::string& mode, const fs::path& path) {
  dl::setLogEcho(false);
  if (mode == "write" || mode == "write-abandon") {
    auto prefs = std::make_unique<dl::SqlitePrefs>(path);
    if (!prefs->persistent()) return 2;
    report("saw doomed=" + std::to_string(prefs->getInt("doomed", -1)));
    prefs->deleteKey("doomed");
    prefs->setString("kind.changes", "now a string");
    writeFixture(*prefs);
    if (prefs->unsavedCount() != 0) return 3;
    report("done");
    if (mode == "write-abandon") _exit(0);  // no destructor: the WAL is left as a crash leaves it
    prefs.reset();
    return 0;
  }
  if (mode == "count") {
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
  if (mode == "ride") {
    // A copy of the game riding one level: reads the balance at start, writes a few hundred
    // other values during the ride, then stores the balance plus the level's 2,000 coins.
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
  if (mode == "disk-full") return runDiskFull(path);
  if (mode == "probe") {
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
  return 9;
}

[[maybe_unused]] const bool kIsChild = [] {
  if (const char* mode = std::getenv(kModeEnv)) {
    const char* path = std::getenv(kPathEnv);
    _exit(runChild(mode, path ? path : ""));
  }
  return false;
}();

std::string selfExe() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

struct Child {
  pid_t pid = -1;
  int fd = -1;  // read end of the report pipe; EOF once the child is gone
};

// Starts this binary as a child in `mode` on `path`; as user nobody when asked.
Child spawn(const std::string& mode, const fs::path& path, bool asNobody = false) {
  int p[2];
  if (pipe2(p, O_CLOEXEC) != 0) return {};
  // Everything the child needs is prepared before fork: after it, only async-signal-safe calls.
  const std::string exe = selfExe();
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DIRTLINE_PREFS_TEST_", 20) != 0) env.emplace_back(*e);
  env.push_back(std::string(kModeEnv) + "=" + mode);
  env.push_back(std::string(kPathEnv) + "=" + path.string());
  std::vector<char*> envp;
  for (auto& e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};

  pid_t pid = fork();
  if (pid == 0) {
    if (asNobody && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
      _exit(126);
    if (p[1] == kReportFd ? fcntl(p[1], F_SETFD, 0) != 0 : dup2(p[1], kReportFd) < 0) _exit(125);
    execve(exe.c_str(), argv, envp.data());
    _exit(127);
  }
  close(p[1]);
  if (pid < 0) {
    close(p[0]);
    return {};
  }
  return {pid, p[0]};
}

// Reads exactly n bytes unless the writer goes away first; returns the count read.
size_t readSome(int fd, void* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = read(fd, static_cast<char*>(buf) + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

std::vector<std::string> readLines(int fd) {
  std::string all;
  char buf[4096];
  for (;;) {
    ssize_t r = read(fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    all.append(buf, static_cast<size_t>(r));
  }
  std::vector<std::string> lines;
  std::istringstream in(all);
  for (std::string l; std::getline(in, l);)
    lines.push_back(l);
  return lines;
}

int waitExit(Child& c) {
  close(c.fd);
  int status = 0;
  while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// ---------------------------------------------------------------------------------------------
// Fixtures.

// A fresh folder per test, removed (permissions restored first) at the end.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = ::testing::TempDir() + "dirtline-prefs-XXXXXX";
    if (mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Deterministic bytes that are not a SQLite database.
std::string garbage(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 2463534242u;
  for (auto& c : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return s;
}

// Runs SQL on a file directly, as another program would.
void rawExec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  std::string msg = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << msg;
}

size_t logLinesWith(const std::string& text) {
  size_t n = 0;
  for (const auto& l : dl::logLines())
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

std::string allLog() {
  std::string s;
  for (const auto& l : dl::logLines())
    s += "  " + l + "\n";
  return s;
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dl::clearLog();
    ASSERT_FALSE(dir_.path().empty());
  }
  TempDir dir_;
  fs::path db_ = dir_ / "prefs.sqlite3";
};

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
  dl::SqlitePrefs p(db_, std::chrono::milliseconds(0));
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

TEST_F(SqlitePrefsTest, OpenPlayerPrefsUsesTheDataFolder) {
  {
    auto p = dl::openPlayerPrefs(dir_.path());
    p->setString("bike", "mx250");
  }
  EXPECT_TRUE(fs::is_regular_file(dir_ / dl::kPrefsFileName));
  EXPECT_EQ(dl::SqlitePrefs(dir_ / "prefs.sqlite3").getString("bike"), "mx250");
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
  // Saves coins=3 in a database as the folder's owner would.
  void savedDatabase() {
    {
      dl::SqlitePrefs p(db_);
      p.setInt("coins", 3);
    }
    if (asNobody_) {
      ASSERT_EQ(chown(db_.c_str(), kNobody, kNobody), 0);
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

// ---------------------------------------------------------------------------------------------
// The data folder.

// Sets or unsets environment variables for one test and restores them after.
class EnvGuard {
 public:
  explicit EnvGuard(std::vector<std::string> names) {
    for (auto& n : names) {
      const char* v = std::getenv(n.c_str());
      saved_.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  ~EnvGuard() {
    for (auto& [n, v] : saved_)
      v ? setenv(n.c_str(), v->c_str(), 1) : unsetenv(n.c_str());
  }
  static void set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }
  static void unset(const char* name) { unsetenv(name); }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class DataDirTest : public LogTest {
 protected:
  EnvGuard env_{{"XDG_DATA_HOME", "HOME"}};
  fs::path xdg_ = dir_ / "xdg";
  fs::path home_ = dir_ / "home";
};

TEST_F(DataDirTest, OverrideWinsAndIsCreatedWithItsParents) {
  EnvGuard::set("XDG_DATA_HOME", xdg_.string());
  EnvGuard::set("HOME", home_.string());
  auto d = dl::resolveDataDir(dir_ / "custom" / "deep" / "");
  ASSERT_TRUE(d) << allLog();
  EXPECT_EQ(*d, dir_ / "custom" / "deep");
  EXPECT_TRUE(fs::is_directory(*d));
  EXPECT_FALSE(fs::exists(xdg_));
  EXPECT_FALSE(fs::exists(home_));
  // An existing folder is fine too.
  EXPECT_EQ(dl::resolveDataDir(*d), d);
}

TEST_F(DataDirTest, RelativeOverrideIsMadeAbsolute) {
  const fs::path cwd = fs::current_path();
  fs::current_path(dir_.path());
  auto d = dl::resolveDataDir(fs::path("rel") / ".." / "data");
  fs::current_path(cwd);
  ASSERT_TRUE(d) << allLog();
  EXPECT_EQ(*d, dir_ / "data");
  EXPECT_TRUE(fs::is_directory(*d));
}

TEST_F(DataDirTest, XdgDataHomeComesNext) {
  EnvGuard::set("XDG_DATA_HOME", xdg_.string());
  EnvGuard::set("HOME", home_.string());
  auto d = dl::resolveDataDir();
  ASSERT_TRUE(d) << allLog();
  EXPECT_EQ(*d, xdg_ / "dirtline");
  EXPECT_TRUE(fs::is_directory(*d));
  EXPECT_FALSE(fs::exists(home_));
}

TEST_F(DataDirTest, HomeIsTheFallback) {
  EnvGuard::set("HOME", home_.string());
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/xdg"}) {
    SCOPED_TRACE(xdg ? std::string("XDG_DATA_HOME=") + xdg : "XDG_DATA_HOME unset");
    xdg ? EnvGuard::set("XDG_DATA_HOME", xdg) : EnvGuard::unset("XDG_DATA_HOME");
    auto d = dl::resolveDataDir();
    ASSERT_TRUE(d) << allLog();
    EXPECT_EQ(*d, home_ / ".local" / "share" / "dirtline");
    EXPECT_TRUE(fs::is_directory(*d));
  }
}

TEST_F(DataDirTest, FailureIsReportedNotThrown) {
  writeFile(dir_ / "file", "not a folder");
  EXPECT_FALSE(dl::resolveDataDir(dir_ / "file" / "data"));
  EXPECT_EQ(logLinesWith("data folder: cannot create " + (dir_ / "file" / "data").string()), 1u)
      << allLog();
  EXPECT_FALSE(dl::resolveDataDir(dir_ / "file"));  // exists, but is a file
  EXPECT_FALSE(dl::resolveDataDir(fs::path()));
  EXPECT_EQ(dl::logLines().size(), 3u) << allLog();

  EnvGuard::set("XDG_DATA_HOME", (dir_ / "file").string());
  EXPECT_FALSE(dl::resolveDataDir());
  EXPECT_EQ(logLinesWith("(from $XDG_DATA_HOME)"), 1u) << allLog();
}

TEST_F(DataDirTest, ThePlayersSettingsLiveInTheResolvedFolder) {
  EnvGuard::set("XDG_DATA_HOME", xdg_.string());
  auto d = dl::resolveDataDir();
  ASSERT_TRUE(d);
  dl::openPlayerPrefs(*d)->setInt("coins", 8);
  EXPECT_EQ(dl::SqlitePrefs(xdg_ / "dirtline" / "prefs.sqlite3").getInt("coins"), 8);
}

}  // namespace
