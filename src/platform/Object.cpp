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
}  // namespace

void Object::registerSelf() {
  if (!registry_) [[unlikely]]
    registry_ = makeRegistry();
  SlotTable<void>& r = *registry_;
  slot_ = r.acquire();
  // A new slot: the free list gets room for every slot there is, so that
  // objects going in play (a frame's destroyed pieces) never grow it. Room
  // doubles, like the table.
  if (r.freeSlots().capacity() < r.size()) r.reserve(2 * r.size());
  generation_ = r.generation(slot_);
}

}  // namespace Platform
