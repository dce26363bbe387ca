#pragma once
// A lock that keeps two processes from using one settings file at once: each caches the values
// it read at start, so two copies of the game would each write their own balance over the
// other's. It is a POSIX write lock on `<file>.lock`, released by the kernel however the holder
// ends (even SIGKILL), so a lock file left by a killed run never blocks a start. Record locks
// belong to the process, so a second store opened on the same file by the same process is not
// refused (tests do that); closing it lets the first one's lock go too.
//
// Only a plain file that this process can open for writing serves as the lock. Anything else in
// its place (a directory, a symbolic link, a file of another user or one we may not write) is
// refused: a read lock or no lock would let a second copy in beside the first.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace dl {

class StoreLock {
 public:
  // Why a lock was not taken.
  struct Refusal {
    pid_t heldBy = 0;    // another process holds it (-1: one does, but which is unknown)
    std::string reason;  // else what is wrong with the lock file's place
  };

  // Takes the lock of `file`. Empty with `refusal` filled in when another process holds it or
  // the lock file cannot serve. When the lock file cannot be created at all (a read-only folder)
  // the result is an unlocked StoreLock: nothing can be written there anyway.
  static std::optional<StoreLock> take(const std::filesystem::path& file, Refusal& refusal);
  static std::filesystem::path lockFileOf(const std::filesystem::path& file);

  StoreLock(StoreLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  StoreLock& operator=(StoreLock&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  StoreLock(const StoreLock&) = delete;
  ~StoreLock();

 private:
  explicit StoreLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace dl
