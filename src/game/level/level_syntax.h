#pragma once
// The JSON layer of level files: text to a JSON value, or syntax errors with line and column.
// Duplicate keys in an object are refused too (JSON would quietly keep the last one).
#include <optional>
#include <string>

#include "game/level/level_issue.h"
#include "game/level/level_json_reader.h"

namespace game {

std::optional<Json> parseLevelJson(const std::string& text, const std::string& file,
                                   LevelIssues& issues);

// 1-based line and column of the byte at `offset` (0-based) in `text`.
struct TextPosition {
  int line = 1;
  int column = 1;
};
TextPosition textPosition(const std::string& text, size_t offset);

}  // namespace game
