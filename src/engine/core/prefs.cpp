#include "engine/core/prefs.h"

#include <cstring>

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

namespace {

// Floats compare by their bits: -0.0 is not 0.0 to the store, and a NaN is the same NaN.
bool sameValue(const Prefs::Value& a, const Prefs::Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a)) {
    const float g = std::get<float>(b);
    return std::memcmp(f, &g, sizeof g) == 0;
  }
  return a == b;
}

}  // namespace

void Prefs::write(const std::string& key, Value value) {
  // Writing what is already stored changes nothing: a value set again every frame (a slider
  // held still, a figure that stopped counting) costs no commit. A value only for this run is
  // not stored, so writing it for real is a write.
  auto it = values_.find(key);
  const bool runOnly = runOnly_.erase(key) != 0;
  if (!runOnly && it != values_.end() && sameValue(it->second, value)) return;
  values_.insert_or_assign(key, value);
  changed(key, std::move(value));
}

void Prefs::deleteKey(const std::string& key) {
  runOnly_.erase(key);
  if (values_.erase(key)) changed(key, std::nullopt);
}

void Prefs::setIntForThisRun(const std::string& key, int32_t value) {
  values_.insert_or_assign(key, value);
  runOnly_.insert(key);
}

void Prefs::changed(const std::string& key, std::optional<Value> value) {
  if (depth_ > 0) {
    pending_.insert_or_assign(key, std::move(value));
    return;
  }
  persist(Changes{{key, std::move(value)}});
}

void Prefs::transaction(const std::function<void()>& writes) {
  struct Close {
    Prefs& prefs;
    ~Close() {
      if (--prefs.depth_ > 0 || prefs.pending_.empty()) return;
      Changes changes = std::move(prefs.pending_);
      prefs.pending_.clear();
      prefs.persist(changes);
    }
  };
  ++depth_;
  Close close{*this};
  writes();
}

}  // namespace dl
