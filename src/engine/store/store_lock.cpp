#include "engine/store/store_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dl {
namespace {

// What makes the thing at the lock file's place unfit to be our lock, or "" if it is fit.
std::string unfit(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
  if (S_ISDIR(st.st_mode)) return "a directory is in its place";
  if (!S_ISREG(st.st_mode)) return "something that is not a plain file is in its place";
  return "";
}

std::string notWritable(const struct stat& st, int err) {
  if (st.st_uid != geteuid())
    return "it belongs to another user (uid " + std::to_string(st.st_uid) +
           ") and cannot be written";
  return std::string("it cannot be opened for writing: ") + std::strerror(err);
}

}  // namespace

std::filesystem::path StoreLock::lockFileOf(const std::filesystem::path& file) {
  std::filesystem::path lockFile = file;
  lockFile += ".lock";
  return lockFile;
}

std::optional<StoreLock> StoreLock::take(const std::filesystem::path& file, Refusal& refusal) {
  refusal = {};
  const std::filesystem::path lockFile = lockFileOf(file);
  struct stat st {};
  const bool existed = ::lstat(lockFile.c_str(), &st) == 0;
  if (existed && !(refusal.reason = unfit(st)).empty()) return std::nullopt;
  // Never blocking (a FIFO put there after the look) and never through a link.
  const int fd =
      ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    const int err = errno;
    // Not even a lock file can be made: a read-only folder or file system, or no folder.
    if (err == EROFS || (!existed && (err == EACCES || err == ENOENT || err == ENOTDIR)))
      return StoreLock(-1);
    refusal.reason =
        existed ? notWritable(st, err) : std::string("it cannot be created: ") + std::strerror(err);
    return std::nullopt;
  }
  // What was opened, which may differ from what was looked at a moment before.
  if (::fstat(fd, &st) != 0 || !(refusal.reason = unfit(st)).empty()) {
    if (refusal.reason.empty())
      refusal.reason = std::string("cannot be examined: ") + std::strerror(errno);
    ::close(fd);
    return std::nullopt;
  }
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_SETLK, &lock) == 0) return StoreLock(fd);
  const int err = errno;
  if (err == EACCES || err == EAGAIN) {
    struct flock who {};
    who.l_type = F_WRLCK;
    who.l_whence = SEEK_SET;
    refusal.heldBy = ::fcntl(fd, F_GETLK, &who) == 0 && who.l_type != F_UNLCK ? who.l_pid : -1;
    ::close(fd);
    return std::nullopt;
  }
  ::close(fd);  // locks unsupported here (some network file systems): go on without
  return StoreLock(-1);
}

StoreLock::~StoreLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace dl
