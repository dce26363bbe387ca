#pragma once
// Reads one JSON object of a level file field by field, noting every problem with its JSON
// pointer: wrong types, values out of range, missing keys and, on finish(), unknown keys.
// Keys that begin with "_" are the author's notes and are never reported.
#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>

#include "engine/math/vec.h"
#include "game/level/level_issue.h"

namespace game {

using Json = nlohmann::json;

struct IssueSink {
  std::string file;
  LevelIssues* issues;
  void add(std::string place, std::string message) const {
    issues->push_back({file, std::move(place), 0, 0, std::move(message)});
  }
};

enum class Range { Any, Positive, NonNegative };

class JsonObjectReader {
 public:
  JsonObjectReader(const Json& object, std::string pointer, const IssueSink& sink);
  JsonObjectReader(const JsonObjectReader&) = delete;

  const std::string& pointer() const { return pointer_; }
  std::string at(const std::string& key) const { return pointer_ + "/" + pointerToken(key); }
  bool has(const std::string& key) const {
    asked_.insert(key);
    return object_.contains(key);
  }
  void error(const std::string& place, std::string message) const { sink_.add(place, message); }
  const IssueSink& sink() const { return sink_; }

  // Records "missing" when the key is absent; returns whether it is present.
  bool require(const std::string& key, const std::string& why = "");

  // Each returns nothing when the key is absent or its value is wrong (the latter is recorded).
  std::optional<float> number(const std::string& key, Range range = Range::Any);
  std::optional<int> integer(const std::string& key);
  std::optional<bool> flag(const std::string& key);
  std::optional<std::string> text(const std::string& key);
  std::optional<dl::Vec3> vec3(const std::string& key, Range range = Range::Any);
  std::optional<dl::Color> color(const std::string& key);
  // The value under `key` as it is (marked as read), or null.
  const Json* raw(const std::string& key) { return value(key); }
  // A vector that is not under a key of this object (an item of a list).
  std::optional<dl::Vec3> vec3Value(const Json& v, const std::string& place,
                                    Range range = Range::Any) const;

  // Calls read(item, index) for each object of the array under `key`; wrong items are recorded.
  template <class F>
  void eachObject(const std::string& key, F&& read) {
    const Json* list = array(key);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      std::string place = at(key) + "/" + std::to_string(i);
      const Json& item = (*list)[i];
      if (!item.is_object()) {
        wrongType(place, "an object", item);
        continue;
      }
      JsonObjectReader reader(item, place, sink_);
      read(reader, i);
      reader.finish();
    }
  }
  // Calls read(object) for the object under `key`, if present and an object.
  template <class F>
  bool object(const std::string& key, F&& read) {
    if (!has(key)) return false;
    used_.insert(key);
    const Json& value = object_.at(key);
    if (!value.is_object()) {
      wrongType(at(key), "an object", value);
      return false;
    }
    JsonObjectReader reader(value, at(key), sink_);
    read(reader);
    reader.finish();
    return true;
  }

  // Reports the keys nobody asked for.
  void finish();

 private:
  const Json* array(const std::string& key);
  const Json* value(const std::string& key);
  void wrongType(const std::string& place, const char* expected, const Json& found) const;
  bool inRange(const std::string& place, float v, Range range) const;

  const Json& object_;
  std::string pointer_;
  IssueSink sink_;
  std::set<std::string> used_;
  mutable std::set<std::string> asked_;  // every key looked for, to suggest one for a misspelling
};

}  // namespace game
