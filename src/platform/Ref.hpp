// Ref<T>: the reference type for every field that points at a scene object, a
// transform or a component. It reads as absent (null) once its target has been
// destroyed, and it is what copying a template remaps: a Ref inside a copied
// tree that pointed into the template points at the matching part of the copy.
//
// Never keep a raw pointer to another component across frames; keep a Ref.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/Object.hpp"

namespace Platform {

class CloneContext;

class RefBase {
 public:
  // The target as an Object, or null when absent.
  Object* object() const {
    return object_ && Object::alive(slot_, generation_) ? object_ : nullptr;
  }

 protected:
  using Rebind = void (*)(RefBase&, Object*);

  RefBase() = default;
  explicit RefBase(Object* o) { bind(o); }
  RefBase(const RefBase& other, Rebind rebind);
  RefBase& operator=(const RefBase& other) = default;
  // Inline: a released cob's thousands of Refs go while no copy is under way,
  // and only then is there nothing to tell.
  ~RefBase() {
    if (cloning_) [[unlikely]]
      forgetInCopy();
  }

  void bind(Object* o) {
    object_ = o;
    slot_ = o ? o->slot() : 0;
    generation_ = o ? o->generation() : 0;
  }

 private:
  friend class CloneContext;
  void forgetInCopy();
  // The copy under way (CloneContext::active()), kept here for the test above.
  static CloneContext* cloning_;
  Object* object_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : RefBase(toObject(target)), target_(target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : Ref(static_cast<T*>(other.get())) {}

  Ref(const Ref& other) : RefBase(other, &rebind), target_(other.target_) {}
  Ref& operator=(const Ref& other) {
    RefBase::operator=(other);
    target_ = other.target_;
    return *this;
  }
  ~Ref() = default;

  T* get() const { return object() ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  static Object* toObject(T* target) {
    if (!target) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<Object*>(target);
    } else {
      return dynamic_cast<Object*>(target);
    }
  }
  // Points a copied Ref at the copy of its target (cloning only).
  static void rebind(RefBase& self, Object* copy) {
    auto& ref = static_cast<Ref&>(self);
    T* typed;
    if constexpr (std::is_base_of_v<Object, T>) {
      // A copy is of its original's class, and the original was a T.
      typed = static_cast<T*>(copy);
    } else {
      typed = dynamic_cast<T*>(copy);
    }
    ref.bind(typed ? copy : nullptr);
    ref.target_ = typed;
  }

  T* target_ = nullptr;
};

}  // namespace Platform
