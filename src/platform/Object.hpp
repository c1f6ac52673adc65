// Identity of everything a reference can point at: scene objects, their
// transforms and their components. Each live object holds a slot in a
// process-wide table with a generation, so a Ref can tell, without touching the
// object, whether its target still exists (the slot's generation moved on).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ObjectPool.hpp"
#include "platform/SlotTable.hpp"

namespace Platform {

class CloneContext;

class Object {
 public:
  Object();
  // A copy is a new object: it gets its own identity.
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }
  // Inline: every class's destructor ends here, a freed cob's thousands of
  // objects among them.
  virtual ~Object() { registry_->free(slot_); }

  // Every object, whatever its class, lives in the object pool: the virtual
  // destructor hands the real size back.
  static void* operator new(std::size_t bytes) { return ObjectPool::allocate(bytes); }
  static void operator delete(void* p, std::size_t bytes) noexcept {
    ObjectPool::release(p, bytes);
  }

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }

  // True while the object that took (slot, generation) has not been freed.
  // Every Ref read asks, so it is inline and its table a plain pointer.
  static bool alive(uint32_t slot, uint32_t generation) {
    return registry_ && registry_->alive(slot, generation);
  }

 private:
  void registerSelf();

  // Made by the first object and never freed, so that it outlives every
  // static object that holds a Ref; before it, nothing is alive. A plain
  // pointer set on first use rather than a function's static: no guard to
  // test on every read.
  static SlotTable<void>* registry_;

  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace Platform
