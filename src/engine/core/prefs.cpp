#include "engine/core/prefs.h"

namespace dl {

int32_t Prefs::getInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int32_t* v = std::get_if<int32_t>(&it->second);
  return v ? *v : fallback;
}

float Prefs::getFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

void Prefs::write(const std::string& key, Value value) {
  runOnly_.erase(key);
  auto [it, inserted] = values_.insert_or_assign(key, std::move(value));
  persist(key, it->second);
}

void Prefs::deleteKey(const std::string& key) {
  runOnly_.erase(key);
  if (values_.erase(key)) erase(key);
}

void Prefs::setIntForThisRun(const std::string& key, int32_t value) {
  values_.insert_or_assign(key, value);
  runOnly_.insert(key);
}

}  // namespace dl
