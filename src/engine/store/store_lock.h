#pragma once
// A lock that keeps two processes from using one settings file at once: each caches the values
// it read at start, so two copies of the game would each write their own balance over the
// other's. It is a POSIX record lock on `<file>.lock`, released by the kernel however the
// holder ends (even SIGKILL). Record locks belong to the process, so a second store opened on
// the same file by the same process is not refused (tests do that); closing it lets the
// first one's lock go too.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <utility>

namespace dl {

class StoreLock {
 public:
  // Takes the lock of `file`. When another process holds it, `heldBy` is its process id and the
  // result is empty. When the lock file cannot be created at all (a read-only folder) the result
  // is an unlocked StoreLock: nothing can be written there anyway.
  static std::optional<StoreLock> take(const std::filesystem::path& file, pid_t& heldBy);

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
