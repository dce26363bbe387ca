/*
 * Gives each object a registry slot on construction and frees it on destruction; resolveObject()
 * compares generations to reject ids from a slot's earlier occupants.
 */
#include "engine/core/object.h"

namespace dl {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct Registry {
  std::vector<Slot> slots{1};  // slot 0 is never used, so a zero id means none
  std::vector<uint32_t> free;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

Object::Object() {
  Registry& r = registry();
  uint32_t index;
  // Freed slots are reused first, so the table grows only when none is free.
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back({});
  }
  r.slots[index].object = this;
  id_ = {index, r.slots[index].generation};
}

Object::~Object() {
  Registry& r = registry();
  Slot& slot = r.slots[id_.index];
  slot.object = nullptr;
  // Generation 0 means none, so the counter wraps from 4294967295 to 1.
  if (++slot.generation == 0) slot.generation = 1;
  r.free.push_back(id_.index);
}

Object* resolveObject(ObjectId id) {
  if (id.generation == 0) return nullptr;
  Registry& r = registry();
  if (id.index >= r.slots.size()) return nullptr;
  const Slot& slot = r.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace dl
