#pragma once
// The settings store: 32-bit integers, 32-bit floats and strings under case-sensitive keys.
// A read names a default, returned when the key is absent or holds another kind of value.
// Writes take effect at once for every later read; persistent stores write through. Writing the
// value a key already holds is not a write. Writes that belong together (coins paid and what
// they bought) go in one transaction: a persistent store then saves all of them or none.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace dl {

class Prefs {
 public:
  using Value = std::variant<int32_t, float, std::string>;
  // Changed keys with what to store for each: a value, or nothing for a deleted key.
  using Changes = std::map<std::string, std::optional<Value>>;
  virtual ~Prefs() = default;

  int32_t getInt(const std::string& key, int32_t fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0.0f) const;
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  void setInt(const std::string& key, int32_t value) { write(key, value); }
  void setFloat(const std::string& key, float value) { write(key, value); }
  void setString(const std::string& key, const std::string& value) { write(key, value); }
  bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
  void deleteKey(const std::string& key);
  // A value that reads like a stored one for the rest of this run but is never persisted (a
  // run started from the command line must not change what the player chose). The next real
  // write of the key replaces it and is persisted as usual.
  void setIntForThisRun(const std::string& key, int32_t value);
  bool isForThisRun(const std::string& key) const { return runOnly_.count(key) != 0; }

  // Runs `writes` as one transaction: each write inside reads back at once as usual, and they
  // are persisted together when it returns (or throws), so a kill or a failed write leaves all of
  // them stored or none. A transaction begun inside another joins it.
  void transaction(const std::function<void()>& writes);
  bool inTransaction() const { return depth_ > 0; }

  const std::map<std::string, Value>& values() const { return values_; }
  // Whether writes reach a store that outlives the run (false for the in-memory twin, and for
  // a persistent store that could not open its file for writing).
  virtual bool persistent() const { return false; }

 protected:
  // Backends persist here, once per write outside a transaction and once per transaction with
  // every key it changed (to be stored together). The cache in values_ is already updated.
  virtual void persist(const Changes& changes) = 0;
  std::map<std::string, Value> values_;

 private:
  void write(const std::string& key, Value value);
  void changed(const std::string& key, std::optional<Value> value);
  std::set<std::string> runOnly_;  // keys whose cached value is this run's only
  int depth_ = 0;                  // transactions open
  Changes pending_;                // what the open transaction changed
};

// The in-memory twin used by tests and by runs that must not touch the player's data. Its
// transactions keep the same rules (nothing to persist, so they are all or nothing already).
class MemoryPrefs final : public Prefs {
 protected:
  void persist(const Changes&) override {}
};

}  // namespace dl
