#include "platform/Object.hpp"

#include "platform/SlotTable.hpp"

namespace Platform {

namespace {

using Registry = SlotTable<void>;

Registry& registry() {
  static Registry* r = new Registry;  // outlives every static object that holds a Ref
  return *r;
}

}  // namespace

Object::Object() {
  registerSelf();
}

Object::Object(const Object&) {
  registerSelf();
}

void Object::registerSelf() {
  Registry& r = registry();
  slot_ = r.acquire();
  // A new slot: the free list gets room for every slot there is, so that
  // objects going in play (a frame's destroyed pieces) never grow it. Room
  // doubles, like the table.
  if (r.freeSlots().capacity() < r.size()) r.reserve(2 * r.size());
  generation_ = r.generation(slot_);
}

Object::~Object() {
  registry().free(slot_);
}

bool Object::alive(uint32_t slot, uint32_t generation) {
  return registry().alive(slot, generation);
}

}  // namespace Platform
