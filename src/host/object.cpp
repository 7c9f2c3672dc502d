#include "host/object.h"

namespace host {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// Slots are reused last-freed-first; generations only grow, so a stale id never matches again.
struct ObjectTable {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeList;
};

// One per thread, like the engine: objects are made, found and freed on their engine's thread.
ObjectTable& table() {
  thread_local ObjectTable t;
  return t;
}

}  // namespace

Object::Object() {
  ObjectTable& t = table();
  std::uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[index].object = this;
  id_ = ObjectId{index, t.slots[index].generation};
}

Object::~Object() {
  ObjectTable& t = table();
  Slot& slot = t.slots[id_.index];
  slot.object = nullptr;
  ++slot.generation;
  t.freeList.push_back(id_.index);
}

Object* Object::find(ObjectId id) {
  const ObjectTable& t = table();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace host
