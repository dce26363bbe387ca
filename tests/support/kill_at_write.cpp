// Loaded into a program with LD_PRELOAD: kills the process (SIGKILL) just before its N-th write
// to the settings store's files, N from DIRTLINE_KILL_AT_WRITE. Counted are the writes of the
// main thread (the game thread) to files whose name holds "prefs.sqlite3" (the database, its
// journal and its shared index), so a run's kill points come in the same order every time.
// With DIRTLINE_KILL_AT_WRITE unset (or 0) nothing is killed; at exit the count is written to
// stderr as "kill-at-write: N writes".
//
// It also counts the main thread's fsync and fdatasync calls on those files, for a process that
// asks (dirtline_store_syncs_on_main_thread, found with dlsym).
#include <dlfcn.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> counted{0}, syncs{0};

bool onMainThread() {
  return static_cast<pid_t>(syscall(SYS_gettid)) == getpid();
}

long killAt() {
  static const long n = [] {
    const char* v = std::getenv("DIRTLINE_KILL_AT_WRITE");
    return v ? std::atol(v) : 0;
  }();
  return n;
}

bool isStoreFile(int fd) {
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  return std::strstr(target, "prefs.sqlite3") != nullptr && !std::strstr(target, ".lock");
}

void beforeWrite(int fd) {
  if (!onMainThread() || !isStoreFile(fd)) return;
  const long n = counted.fetch_add(1) + 1;
  if (n == killAt()) kill(getpid(), SIGKILL);
}

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

struct Report {
  ~Report() {
    if (killAt() == 0) std::fprintf(stderr, "kill-at-write: %ld writes\n", counted.load());
  }
} report;

}  // namespace

extern "C" {

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t offset) {
  static const auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  beforeWrite(fd);
  return real(fd, buf, n, offset);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset) {
  static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  beforeWrite(fd);
  return real(fd, buf, n, offset);
}

int fsync(int fd) {
  static const auto real = next<int (*)(int)>("fsync");
  if (onMainThread() && isStoreFile(fd)) syncs.fetch_add(1);
  return real(fd);
}

int fdatasync(int fd) {
  static const auto real = next<int (*)(int)>("fdatasync");
  if (onMainThread() && isStoreFile(fd)) syncs.fetch_add(1);
  return real(fd);
}

long dirtline_store_syncs_on_main_thread() {
  return syncs.load();
}

ssize_t write(int fd, const void* buf, size_t n) {
  static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
  if (fd > 2) beforeWrite(fd);
  return real(fd, buf, n);
}

}  // extern "C"
