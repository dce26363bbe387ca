#pragma once
// A problem found in a level file: which file, where in it and what is wrong.
#include <string>
#include <vector>

namespace game {

struct LevelIssue {
  std::string file;
  std::string place;  // JSON pointer such as /triggers/3/tag; empty for the file as a whole
  int line = 0;       // 1-based line and column of a syntax error; 0 otherwise
  int column = 0;
  std::string message;
};

using LevelIssues = std::vector<LevelIssue>;

// "levels/a.json:3:17: message" for syntax errors, "levels/a.json: /ramps/2/height: message"
// otherwise.
std::string formatIssue(const LevelIssue& issue);

// Escapes one key for a JSON pointer ("~" -> "~0", "/" -> "~1").
std::string pointerToken(const std::string& key);

}  // namespace game
