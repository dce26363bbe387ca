// The player's data folder: where it is, how it is made, and that the settings live in it.
#include <cstdlib>
#include <optional>

#include "engine/store/data_dir.h"
#include "engine/store/sqlite_prefs.h"
#include "store_test_support.h"

namespace {

using namespace storetest;

// Sets or unsets environment variables for one test and restores them after.
class EnvGuard {
 public:
  // Each variable's value is copied because a later setenv may invalidate the pointer getenv
  // returned. An unset variable is kept as nullopt, apart from an empty one, so the destructor can
  // unset it rather than leave it empty.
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
  // Records nothing: a variable is put back only if the guard's constructor was given its name.
  static void set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }
  static void unset(const char* name) { unsetenv(name); }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Neither `xdg_` nor `home_` is created here, so a test that finds one on disk knows
// resolveDataDir made it.
class DataDirTest : public LogTest {
 protected:
  EnvGuard env_{{"XDG_DATA_HOME", "HOME"}};
  fs::path xdg_ = dir_ / "xdg";
  fs::path home_ = dir_ / "home";
};

TEST_F(DataDirTest, OverrideWinsAndIsCreatedWithItsParents) {
  EnvGuard::set("XDG_DATA_HOME", xdg_.string());
  EnvGuard::set("HOME", home_.string());
  // The trailing "" gives the path a final separator. A path with one compares unequal to the same
  // path without, so the check below also requires that it be dropped.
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
  // The working directory belongs to the whole process, so it is put back before the ASSERT, which
  // would leave the test early on failure.
  fs::current_path(cwd);
  ASSERT_TRUE(d) << allLog();
  // "rel" is never created, so the ".." has to be folded out of the path: rel/../data becomes
  // data.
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
  // Unset, empty and relative values must all fall through to HOME. The cast gives the list a
  // single element type; a bare nullptr beside string literals would not compile.
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/xdg"}) {
    SCOPED_TRACE(xdg ? std::string("XDG_DATA_HOME=") + xdg : "XDG_DATA_HOME unset");
    xdg ? EnvGuard::set("XDG_DATA_HOME", xdg) : EnvGuard::unset("XDG_DATA_HOME");
    auto d = dl::resolveDataDir();
    ASSERT_TRUE(d) << allLog();
    EXPECT_EQ(*d, home_ / ".local" / "share" / "dirtline");
    EXPECT_TRUE(fs::is_directory(*d));
  }
}

TEST_F(DataDirTest, ARelativeHomeIsNotTakenForTheCurrentFolder) {
  for (const char* home : {"rel_home", "./", "."}) {
    SCOPED_TRACE(std::string("HOME=") + home);
    EnvGuard::set("HOME", home);
    std::optional<fs::path> found = dl::homeDir();  // the user database's, if it has one
    // Finding no home at all is an accepted answer; a relative one is not.
    if (found) {
      EXPECT_TRUE(found->is_absolute()) << *found;
      EXPECT_NE(*found, fs::path(home));
    }
  }
}

TEST_F(DataDirTest, FailureIsReportedNotThrown) {
  writeFile(dir_ / "file", "not a folder");
  EXPECT_FALSE(dl::resolveDataDir(dir_ / "file" / "data"));
  EXPECT_EQ(logLinesWith("data folder: cannot create " + (dir_ / "file" / "data").string()), 1u)
      << allLog();
  EXPECT_FALSE(dl::resolveDataDir(dir_ / "file"));  // exists, but is a file
  // An explicit empty path is refused, unlike a call with no argument, which consults the
  // environment.
  EXPECT_FALSE(dl::resolveDataDir(fs::path()));
  // One line for each of the three refusals so far.
  EXPECT_EQ(dl::logLines().size(), 3u) << allLog();

  EnvGuard::set("XDG_DATA_HOME", (dir_ / "file").string());
  // An absolute XDG_DATA_HOME that cannot be used is an error; it does not fall back to HOME as an
  // empty or relative one does.
  EXPECT_FALSE(dl::resolveDataDir());
  EXPECT_EQ(logLinesWith("(from $XDG_DATA_HOME)"), 1u) << allLog();
}

TEST_F(DataDirTest, ThePlayersSettingsLiveInTheResolvedFolder) {
  EnvGuard::set("XDG_DATA_HOME", xdg_.string());
  auto d = dl::resolveDataDir();
  ASSERT_TRUE(d);
  // The returned handle is a temporary that ends with this statement, so the next line reads what
  // reached the file.
  dl::openPlayerPrefs(*d)->setInt("coins", 8);
  EXPECT_EQ(dl::SqlitePrefs(xdg_ / "dirtline" / "prefs.sqlite3").getInt("coins"), 8);
}

TEST_F(DataDirTest, OpenPlayerPrefsUsesTheDataFolder) {
  {
    auto p = dl::openPlayerPrefs(dir_.path());
    p->setString("bike", "mx250");
  }
  EXPECT_TRUE(fs::is_regular_file(dir_ / dl::kPrefsFileName));
  // The name is spelled out here, not taken from kPrefsFileName, so changing the constant fails
  // this test instead of silently leaving players' existing settings behind.
  EXPECT_EQ(dl::SqlitePrefs(dir_ / "prefs.sqlite3").getString("bike"), "mx250");
}

// A folder path under `root` exactly `length` characters long.
fs::path pathOfLength(const fs::path& root, size_t length) {
  // `length` must not be below the root's own length, or the unsigned subtraction wraps. Each full
  // step adds 201 characters, a separator and 200 d's. From a root of 50 to a length of 500, the
  // 450 missing become 249, then 48, and the last component is 47 d's plus its separator.
  fs::path p = root;
  while (length - p.string().size() > 201)
    p /= std::string(200, 'd');
  if (length - p.string().size() >= 2) p /= std::string(length - p.string().size() - 1, 'd');
  return p;
}

TEST_F(DataDirTest, AFolderTooLongForTheStoreIsRefused) {
  const size_t limit = dl::maxDataDirLength();
  // The longest folder holds a store that keeps what is written to it.
  const fs::path longest = pathOfLength(dir_.path(), limit);
  ASSERT_EQ(longest.string().size(), limit);
  ASSERT_EQ(dl::resolveDataDir(longest), longest) << allLog();
  {
    dl::SqlitePrefs p(longest / dl::kPrefsFileName);
    ASSERT_TRUE(p.persistent()) << allLog();
    p.setInt("coins", 40);
  }
  EXPECT_EQ(dl::SqlitePrefs(longest / dl::kPrefsFileName).getInt("coins"), 40);

  // One character more is refused, with a line that says why, and nothing is made.
  const fs::path over = pathOfLength(dir_.path() / "o", limit + 1);
  dl::clearLog();
  EXPECT_FALSE(dl::resolveDataDir(over));
  EXPECT_EQ(logLinesWith("is too long for the settings store (" + std::to_string(limit + 1) +
                         " characters, at most " + std::to_string(limit) + ")"),
            1u)
      << allLog();
  // "o" is the topmost folder of the refused path, so its absence shows that no parent was made
  // either.
  EXPECT_FALSE(fs::exists(dir_ / "o"));

  // So is a short path whose links lead to one too long.
  const fs::path real = pathOfLength(dir_.path() / "r", limit + 1);
  // Made directly, since resolveDataDir would refuse this length. The link's own path is short, so
  // only measuring the folder it leads to can catch it.
  fs::create_directories(real);
  fs::create_directory_symlink(real, dir_ / "short");
  dl::clearLog();
  EXPECT_FALSE(dl::resolveDataDir(dir_ / "short"));
  EXPECT_EQ(logLinesWith("through its links) is too long for the settings store"), 1u) << allLog();
}

}  // namespace
