/*
 * Gives each object a registry slot for its lifetime and recycles slots through a free list,
 * publishing the slot array for inline lookups.
 */
#include "engine/core/object.h"

namespace dl {

namespace detail {
const ObjectSlot* g_objectSlots = nullptr;
uint32_t g_objectSlotCount = 0;
}  // namespace detail

namespace {

using Slot = detail::ObjectSlot;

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
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back({});
    // Growing may move the array, so the published copies must follow.
    detail::g_objectSlots = r.slots.data();
    detail::g_objectSlotCount = static_cast<uint32_t>(r.slots.size());
  }
  r.slots[index].object = this;
  id_ = {index, r.slots[index].generation};
}

Object::~Object() {
  Registry& r = registry();
  Slot& slot = r.slots[id_.index];
  slot.object = nullptr;
  // After slot 5 goes from generation 1 to 2, an old id {5, 1} no longer resolves; wrapping skips
  // 0, which means none.
  if (++slot.generation == 0) slot.generation = 1;
  r.free.push_back(id_.index);
}

}  // namespace dl
