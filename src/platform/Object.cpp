#include "platform/Object.hpp"

#include <vector>

namespace Platform {

namespace {

// Generations start at 1 so that a zeroed handle is never alive.
struct Registry {
  std::vector<uint32_t> generations;
  std::vector<uint32_t> freeSlots;
};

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
  if (r.freeSlots.empty()) {
    slot_ = static_cast<uint32_t>(r.generations.size());
    r.generations.push_back(1);
  } else {
    slot_ = r.freeSlots.back();
    r.freeSlots.pop_back();
  }
  generation_ = r.generations[slot_];
}

Object::~Object() {
  Registry& r = registry();
  uint32_t next = r.generations[slot_] + 1;
  r.generations[slot_] = next == 0 ? 1 : next;
  r.freeSlots.push_back(slot_);
}

bool Object::alive(uint32_t slot, uint32_t generation) {
  const Registry& r = registry();
  return generation != 0 && slot < r.generations.size() && r.generations[slot] == generation;
}

}  // namespace Platform
