#include "game/level/level_syntax.h"

#include <set>
#include <vector>

namespace game {
namespace {

// Follows the parser's events to know the JSON pointer of the value being read, and notes
// keys that appear twice in one object.
class DuplicateKeyWatch {
 public:
  DuplicateKeyWatch(const std::string& file, LevelIssues& issues) : sink_{file, &issues} {}

  bool event(Json::parse_event_t event, const Json& parsed) {
    using E = Json::parse_event_t;
    switch (event) {
      case E::object_start:
        frames_.emplace_back().object = true;
        break;
      case E::array_start:
        frames_.emplace_back().object = false;
        break;
      case E::key: {
        Frame& top = frames_.back();
        top.key = parsed.get<std::string>();
        if (!top.keys.insert(top.key).second)
          sink_.add(pointer() + "/" + pointerToken(top.key),
                    "the key \"" + top.key + "\" appears twice in this object");
        break;
      }
      case E::object_end:
      case E::array_end:
        frames_.pop_back();
        advance();
        break;
      case E::value:
        advance();
        break;
    }
    return true;
  }

 private:
  struct Frame {
    bool object = false;
    std::string key;
    size_t index = 0;
    std::set<std::string> keys;
  };
  void advance() {
    if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
  }
  // Pointer of the innermost container.
  std::string pointer() const {
    std::string out;
    for (size_t i = 0; i + 1 < frames_.size(); ++i)
      out += "/" +
             (frames_[i].object ? pointerToken(frames_[i].key) : std::to_string(frames_[i].index));
    return out;
  }

  IssueSink sink_;
  std::vector<Frame> frames_;
};

// The parser's text after "parse error at line L, column C: ", which we replace with our own
// position.
std::string describe(const std::string& what) {
  size_t at = what.find("parse error");
  if (at == std::string::npos) return what;
  size_t colon = what.find(": ", at);
  if (colon == std::string::npos) return what;
  return what.substr(colon + 2);
}

}  // namespace

TextPosition textPosition(const std::string& text, size_t offset) {
  TextPosition p;
  size_t end = std::min(offset, text.size());
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

std::optional<Json> parseLevelJson(const std::string& text, const std::string& file,
                                   LevelIssues& issues) {
  size_t before = issues.size();
  DuplicateKeyWatch watch(file, issues);
  try {
    Json value = Json::parse(
        text, [&](int, Json::parse_event_t e, Json& parsed) { return watch.event(e, parsed); });
    if (issues.size() != before) return std::nullopt;
    return value;
  } catch (const Json::parse_error& e) {
    // e.byte counts the characters read, the offending one included.
    TextPosition p = textPosition(text, e.byte > 0 ? e.byte - 1 : 0);
    issues.push_back({file, "", p.line, p.column, describe(e.what())});
  } catch (const std::exception& e) {
    issues.push_back({file, "", 0, 0, std::string("cannot read the JSON: ") + e.what()});
  }
  return std::nullopt;
}

}  // namespace game
