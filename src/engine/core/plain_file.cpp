#include "engine/core/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dl {

int openPlainFile(const std::filesystem::path& path, PlainFileMode mode, std::string& error) {
  // O_NONBLOCK: opening a FIFO returns at once instead of waiting for the other end; the file is
  // then refused below, before anything reads or writes it.
  int flags = O_NONBLOCK | O_CLOEXEC;
  if (mode == PlainFileMode::Read)
    flags |= O_RDONLY;
  else
    flags |= O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW;
  int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    error = errno == ELOOP ? "is a symbolic link" : std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "not a plain file";
    return -1;
  }
  // Regular files ignore O_NONBLOCK, but clear it so later reads and writes behave plainly.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::optional<std::string> readPlainFile(const std::filesystem::path& path, size_t maxBytes,
                                         std::string& error) {
  int fd = openPlainFile(path, PlainFileMode::Read, error);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && static_cast<uintmax_t>(st.st_size) > maxBytes) {
    ::close(fd);
    error = "larger than " + std::to_string(maxBytes >> 10) + " KB";
    return std::nullopt;
  }
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (text.size() + static_cast<size_t>(n) > maxBytes) {  // grew while being read
      ::close(fd);
      error = "larger than " + std::to_string(maxBytes >> 10) + " KB";
      return std::nullopt;
    }
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

bool writeAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace dl
