#pragma once
// Opening the files the game reads or appends to, safely: only regular files are opened, and
// never in a way that blocks. A named pipe with no writer would block an ordinary open() for
// ever, and /dev/zero would never end; both are refused as "not a plain file". Reads stop at
// a byte limit, so a file grown by accident cannot take the memory.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace dl {

enum class PlainFileMode {
  Read,          // read only; a symbolic link is followed to a regular file
  AppendNoLink,  // append, creating the file (0644); a symbolic link in its place is refused
};

// An open file descriptor of a regular file, or -1 with `error` saying why.
int openPlainFile(const std::filesystem::path& path, PlainFileMode mode, std::string& error);

// The whole content of a regular file of at most `maxBytes`, or nothing with `error` saying why
// (missing, not a regular file, larger than the limit, a read error).
std::optional<std::string> readPlainFile(const std::filesystem::path& path, size_t maxBytes,
                                         std::string& error);

// Writes all of `data` to `fd`, retrying short writes; false (with errno set) when not all was
// written.
bool writeAll(int fd, const void* data, size_t size);

}  // namespace dl
