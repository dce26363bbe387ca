#pragma once
// Reading a small text file named on the command line (a script), safely: only plain files are
// opened (a FIFO with no writer would block, /dev/zero would never end) and at most `maxBytes`
// are read.
#include <cstddef>
#include <optional>
#include <string>

namespace dl {

// The file's text, or nothing with `error` saying why.
std::optional<std::string> readTextFile(const std::string& path, size_t maxBytes,
                                        std::string& error);

}  // namespace dl
