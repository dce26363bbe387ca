#pragma once
// Required scene references of the bike components. A missing one ends the operation that needed
// it with a line in the log, keeping what that operation wrote so far, instead of crashing.
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace game {

class MissingReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
T& need(const dl::Ref<T>& ref, const char* what) {
  if (T* target = ref.get()) return *target;
  throw MissingReference(what);
}

template <class T>
T& need(T* pointer, const char* what) {
  if (pointer) return *pointer;
  throw MissingReference(what);
}

// Runs one operation; a missing reference inside it is logged as "<owner>: <operation> needs
// <what>" and ends only that operation.
template <class F>
void guarded(const char* owner, const char* operation, F&& body) {
  try {
    body();
  } catch (const MissingReference& e) {
    dl::logWarning(std::string(owner) + ": " + operation + " needs " + e.what());
  }
}

}  // namespace game
