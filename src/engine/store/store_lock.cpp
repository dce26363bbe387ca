#include "engine/store/store_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace dl {

std::optional<StoreLock> StoreLock::take(const std::filesystem::path& file, pid_t& heldBy) {
  heldBy = 0;
  std::filesystem::path lockFile = file;
  lockFile += ".lock";
  // Read-write when we may (a write lock), else read-only (a read lock still meets a writer's).
  int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  short type = F_WRLCK;
  if (fd < 0) {
    fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    type = F_RDLCK;
  }
  if (fd < 0) return StoreLock(-1);
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_SETLK, &lock) == 0) return StoreLock(fd);
  const int err = errno;
  if (err == EACCES || err == EAGAIN) {
    struct flock who {};
    who.l_type = F_WRLCK;
    who.l_whence = SEEK_SET;
    heldBy = ::fcntl(fd, F_GETLK, &who) == 0 && who.l_type != F_UNLCK ? who.l_pid : -1;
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
