/*
 * Passes path, limit and error string straight to readPlainFile and returns its result.
 */
#include "app/text_file.h"

#include "engine/core/plain_file.h"

namespace dl {

std::optional<std::string> readTextFile(const std::string& path, size_t maxBytes,
                                        std::string& error) {
  return readPlainFile(path, maxBytes, error);
}

}  // namespace dl
