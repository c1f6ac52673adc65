// RuntimeState<T>: a component field that holds what the component made while
// running (a routine handle, a cached id, a flag, a reference set by Init)
// rather than an authored value.
//
// Components copy with defaulted copy constructors, so every authored field is
// copied into a copy made from a template without anyone listing it. A field
// wrapped in RuntimeState is the exception the compiler keeps: the copy starts
// over with the field's initial value, as an Event starts with no subscribers.
//
//   Platform::RuntimeState<bool> _isShown{false};
//   Platform::RuntimeState<Platform::RoutineHandle> _routine;
//
// It reads and writes like the value it holds (conversion, assignment, ->,
// a test in an if). A wrapped Ref's target is `field.get().get()`. Where a
// value is wanted by copy (a lambda that returns the field, `auto v = field`),
// read it with `*field`.
#pragma once

#include <type_traits>
#include <utility>

namespace Platform {

template <class T>
class RuntimeState {
 public:
  RuntimeState() = default;
  RuntimeState(T initial) : value_(initial), initial_(std::move(initial)) {}
  // Explicit, so the only copies are the ones a defaulted copy constructor
  // makes of its members: a wrapper copied by accident (a lambda returning
  // the field, `auto v = field`) would start over, and does not compile.
  explicit RuntimeState(const RuntimeState& other)
      : value_(other.initial_), initial_(other.initial_) {}
  RuntimeState& operator=(const RuntimeState& other) {
    value_ = other.value_;
    return *this;
  }
  template <class U>
  requires std::is_assignable_v<T&, U&&> RuntimeState& operator=(U&& value) {
    value_ = std::forward<U>(value);
    return *this;
  }

  template <class U>
  requires requires(T& t, U&& u) { t += std::forward<U>(u); }
  RuntimeState& operator+=(U&& value) {
    value_ += std::forward<U>(value);
    return *this;
  }
  template <class U>
  requires requires(T& t, U&& u) { t -= std::forward<U>(u); }
  RuntimeState& operator-=(U&& value) {
    value_ -= std::forward<U>(value);
    return *this;
  }

  T& get() { return value_; }
  const T& get() const { return value_; }
  operator T&() { return value_; }
  operator const T&() const { return value_; }
  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  // Drills through to a pointer, or to T's own operator-> (a Ref), so
  // `_owner->method()` reads as it would without the wrapper.
  decltype(auto) operator->() {
    if constexpr (std::is_pointer_v<T> || requires(T & t) { t.operator->(); }) {
      return (value_);
    } else {
      return &value_;
    }
  }
  decltype(auto) operator->() const {
    if constexpr (std::is_pointer_v<T> || requires(const T& t) { t.operator->(); }) {
      return (value_);
    } else {
      return &value_;
    }
  }
  // Tests like the value would (a wrapped Ref reads false once absent), so a
  // runtime reference is checked as `if (_owner)` without unwrapping it.
  explicit operator bool() const
      requires(std::is_class_v<T>&& std::is_constructible_v<bool, const T&>) {
    return static_cast<bool>(value_);
  }
  // Back to the initial value, as a fresh copy would have it.
  void reset() { value_ = initial_; }

 private:
  T value_{};
  T initial_{};
};

}  // namespace Platform
