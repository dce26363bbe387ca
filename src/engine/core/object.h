#pragma once
// Identity of engine objects (game objects and components) and the weak references between them.
//
// Every object takes a slot in one process-wide registry. A reference holds the slot index and
// the slot's generation; it reads as empty once the object is gone, and a later object in the
// same slot has another generation, so a stale reference never resolves to a stranger. The
// registry is used from the main thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace dl {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 means "none"
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }

 private:
  ObjectId id_;
};

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;  // never 0, so a "none" id matches no slot
};
// The registry's slots as they are now (moved when it grows); read inline by every reference.
extern const ObjectSlot* g_objectSlots;
extern uint32_t g_objectSlotCount;
}  // namespace detail

// The registry behind ObjectId: resolve an id to its live object or nullptr.
inline Object* resolveObject(ObjectId id) {
  if (id.index >= detail::g_objectSlotCount) return nullptr;
  const detail::ObjectSlot& slot = detail::g_objectSlots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

// A weak, generation-checked reference. Reads as empty after its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return static_cast<T*>(resolveObject(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return id_ == other.id_; }
  bool operator==(const T* other) const { return get() == other; }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }

 private:
  ObjectId id_;
};

}  // namespace dl
