// Timed routines on C++20 coroutines. A routine is a member function of a
// component returning Routine; Component::startRoutine runs its first step at
// once and the scene resumes it when what it awaits holds:
//
//   co_await NextFrame{};          the routine phase of the next frame
//   co_await NextPhysicsTick{};    after the next physics tick
//   co_await WaitSeconds{1.5f};    scaled game time, checked once per frame
//   co_await WaitUntil{[&] { return ready; }};   checked once per frame
//
// Every frame-phase wait resumes in a later frame than the one it began in.
// A routine ends when its body returns, when it is stopped, or when its
// component is disabled or destroyed. Resuming allocates nothing.
#pragma once

#include <cstdint>
#include <utility>
#include "platform/Coroutine.hpp"

namespace Platform {

class Component;
class RoutineScheduler;

enum class RoutineWait : uint8_t { None, Frame, PhysicsTick, Seconds, Condition };

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    RoutineWait wait = RoutineWait::None;
    uint64_t stamp = 0;  // frame or physics tick serial when the wait began
    double until = 0;    // scaled time for Seconds
    void* condition = nullptr;
    bool (*test)(void*) = nullptr;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : handle_(h) {}
  Handle release() { return std::exchange(handle_, {}); }
  Handle handle_;
};

// Identifies a started routine; stays valid (and reads as not running) after
// the routine ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool running() const;
  explicit operator bool() const { return running(); }

 private:
  friend class RoutineScheduler;
  RoutineHandle(RoutineScheduler* s, uint32_t slot, uint32_t gen)
      : scheduler_(s), slot_(slot), generation_(gen) {}
  RoutineScheduler* scheduler_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

namespace detail {
void waitFrame(Routine::promise_type& p, RoutineWait kind);
void waitSeconds(Routine::promise_type& p, float seconds);
void waitCondition(Routine::promise_type& p, void* condition, bool (*test)(void*));
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::waitFrame(h.promise(), RoutineWait::Frame);
  }
  void await_resume() const noexcept {}
};

struct NextPhysicsTick {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::waitFrame(h.promise(), RoutineWait::PhysicsTick);
  }
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::waitSeconds(h.promise(), seconds); }
  void await_resume() const noexcept {}
};

template <class F>
struct WaitUntil {
  F condition;
  explicit WaitUntil(F f) : condition(std::move(f)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    detail::waitCondition(h.promise(), this, [](void* self) {
      return static_cast<bool>(static_cast<WaitUntil*>(self)->condition());
    });
  }
  void await_resume() const noexcept {}
};

}  // namespace Platform
