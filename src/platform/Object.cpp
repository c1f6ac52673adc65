#include "platform/Object.hpp"

namespace Platform {

constinit SlotTable<void>* Object::registry_ = nullptr;

Object::Object() {
  registerSelf();
}

Object::Object(const Object&) {
  registerSelf();
}

namespace {
[[gnu::noinline]] SlotTable<void>* makeRegistry() {
  return new SlotTable<void>;
}

// Out of line: a table that grows is rare, and inlined it made every object's
// registration save and restore registers.
[[gnu::noinline]] uint32_t acquireGrowing(SlotTable<void>& r) {
  const uint32_t slot = r.acquire();
  // A new slot: the free list gets room for every slot there is, so that
  // objects going in play (a frame's destroyed pieces) never grow it. Room
  // doubles, like the table.
  if (r.freeSlots().capacity() < r.size()) r.reserve(2 * r.size());
  return slot;
}
}  // namespace

void Object::registerSelf() {
  if (!registry_) [[unlikely]]
    registry_ = makeRegistry();
  SlotTable<void>& r = *registry_;
  // A freed slot, the common case, leaves the table's size as it is.
  slot_ = r.freeSlots().empty() ? acquireGrowing(r) : r.acquire();
  generation_ = r.generation(slot_);
}

}  // namespace Platform
