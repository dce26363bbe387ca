/*
 * Writes a level issue as one line of text and escapes keys for JSON pointers.
 */
#include "game/level/level_issue.h"

namespace game {

std::string formatIssue(const LevelIssue& issue) {
  std::string out = issue.file;
  if (issue.line > 0) out += ":" + std::to_string(issue.line) + ":" + std::to_string(issue.column);
  out += ": ";
  if (!issue.place.empty()) out += issue.place + ": ";
  out += issue.message;
  return out;
}

std::string pointerToken(const std::string& key) {
  std::string out;
  // One pass over the input never escapes its own output: "a/b~" becomes "a~1b~0".
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

}  // namespace game
