#pragma once
// What the store's tests share: child processes that open the store in a fresh process, a
// fresh folder per test, and files built the way a crash, a user or another program leaves
// them.
//
// Child processes: the test binary re-executes itself with DIRTLINE_PREFS_TEST_CHILD set; the
// child runs before main() (from a static initialiser of the file that names its mode, see
// runChildIfAsked), reports through a pipe on kReportFd, and exits. So every child is a fresh
// process that never shares SQLite state with the parent.
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <sqlite3.h>  // only to build files a crash, a user or another program could leave behind
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"

extern char** environ;

namespace storetest {

namespace fs = std::filesystem;

inline constexpr const char* kModeEnv = "DIRTLINE_PREFS_TEST_CHILD";
inline constexpr const char* kPathEnv = "DIRTLINE_PREFS_TEST_PATH";
inline constexpr int kReportFd = 100;
inline constexpr uid_t kNobody = 65534;

// A line to the parent (from a child).
inline void report(const std::string& line) {
  std::string l = line + "\n";
  if (write(kReportFd, l.data(), l.size()) != static_cast<ssize_t>(l.size())) _exit(4);
}

using ChildMode = int (*)(const fs::path& path);

// Runs the child mode this process was started in, if it is one of `modes`, and exits with its
// result. Each test file calls it from a static initialiser with the modes it defines.
inline bool runChildIfAsked(std::initializer_list<std::pair<const char*, ChildMode>> modes) {
  const char* mode = std::getenv(kModeEnv);
  if (!mode) return false;
  for (const auto& [name, run] : modes) {
    if (std::strcmp(name, mode) != 0) continue;
    dl::setLogEcho(false);
    const char* path = std::getenv(kPathEnv);
    _exit(run(path ? path : ""));
  }
  return false;
}

// A child whose mode no file defined stops before any test runs (it would start them all).
class UnknownChildMode : public ::testing::Environment {
 public:
  void SetUp() override {
    if (std::getenv(kModeEnv)) _exit(9);
  }
};
inline const bool kUnknownChildModeGuard =
    (::testing::AddGlobalTestEnvironment(new UnknownChildMode), true);

inline std::string selfExe() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// Whether user nobody can start this binary: every folder on its path must let others through
// (a checkout inside a private folder, such as one made by mktemp -d, does not).
inline bool othersMayRunSelf() {
  fs::path p = selfExe();
  if (p.empty()) return false;
  for (; !p.empty() && p != p.root_path(); p = p.parent_path()) {
    std::error_code ec;
    const fs::perms perms = fs::status(p, ec).permissions();
    if (ec || (perms & fs::perms::others_exec) == fs::perms::none) return false;
  }
  return true;
}

struct Child {
  pid_t pid = -1;
  int fd = -1;  // read end of the report pipe; EOF once the child is gone
};

// The environment for a child: ours, less the child variables, with `extra` ("NAME=value")
// taking the place of what we have under those names.
inline std::vector<std::string> childEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    bool replaced = std::strncmp(*e, "DIRTLINE_PREFS_TEST_", 20) == 0;
    for (const std::string& x : extra)
      replaced = replaced || std::strncmp(*e, x.c_str(), x.find('=') + 1) == 0;
    if (!replaced) env.emplace_back(*e);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// What makes a child die just before its n-th write to the store's files (from the main
// thread): tests/support/kill_at_write.cpp, preloaded. With n = 0 it only counts, and the child
// may ask it for the main thread's syncs of those files (mainThreadStoreSyncs).
inline std::vector<std::string> killAtWrite(long n) {
  std::string asan = "ASAN_OPTIONS=verify_asan_link_order=0";  // preloaded ahead of ASan
  if (const char* a = std::getenv("ASAN_OPTIONS")) asan += std::string(":") + a;
  return {"LD_PRELOAD=" DIRTLINE_KILL_AT_WRITE_LIB, "DIRTLINE_KILL_AT_WRITE=" + std::to_string(n),
          asan};
}

// In a child started with killAtWrite: the main thread's fsync and fdatasync calls on the
// store's files so far, or -1 when the counting library is not loaded.
inline long mainThreadStoreSyncs() {
  using Count = long (*)();
  auto count = reinterpret_cast<Count>(dlsym(RTLD_DEFAULT, "dirtline_store_syncs_on_main_thread"));
  return count ? count() : -1;
}

// Starts this binary as a child in `mode` on `path`; as user nobody when asked; with `extra`
// in its environment.
inline Child spawn(const std::string& mode, const fs::path& path, bool asNobody = false,
                   const std::vector<std::string>& extra = {}) {
  int p[2];
  if (pipe2(p, O_CLOEXEC) != 0) return {};
  // Everything the child needs is prepared before fork: after it, only async-signal-safe calls.
  const std::string exe = selfExe();
  std::vector<std::string> env = childEnvironment(extra);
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
inline size_t readSome(int fd, void* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = read(fd, static_cast<char*>(buf) + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

inline std::vector<std::string> readLines(int fd) {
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

inline int waitExit(Child& c) {
  close(c.fd);
  int status = 0;
  while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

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
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

inline void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Deterministic bytes that are not a SQLite database.
inline std::string garbage(size_t n) {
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
inline void rawExec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  std::string msg = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << msg;
}

inline size_t logLinesWith(const std::string& text) {
  size_t n = 0;
  for (const auto& l : dl::logLines())
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

inline std::string allLog() {
  std::string s;
  for (const auto& l : dl::logLines())
    s += "  " + l + "\n";
  return s;
}

// A fresh folder and an empty log per test; db_ is where the settings file goes.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dl::clearLog();
    ASSERT_FALSE(dir_.path().empty());
  }
  TempDir dir_;
  fs::path db_ = dir_ / "prefs.sqlite3";
};

}  // namespace storetest
