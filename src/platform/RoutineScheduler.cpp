#include "platform/RoutineScheduler.hpp"

#include "platform/Assert.hpp"
#include "platform/Component.hpp"
#include "platform/Log.hpp"

namespace Platform {

namespace {
// Accumulated frame times drift by a few ulps; a wait of exactly N frames'
// worth of seconds must still end on the Nth frame.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void Routine::promise_type::unhandled_exception() {
  Log::error("routine ended by an exception");
}

bool RoutineHandle::running() const {
  return scheduler_ && scheduler_->running(*this);
}

namespace detail {

void waitFrame(Routine::promise_type& p, RoutineWait kind) {
  const Time& t = p.scheduler->time();
  p.wait = kind;
  p.stamp = kind == RoutineWait::PhysicsTick ? t.physicsTickCount : t.frameCount;
}

void waitSeconds(Routine::promise_type& p, float seconds) {
  waitFrame(p, RoutineWait::Seconds);
  p.until = p.scheduler->time().time + static_cast<double>(seconds);
}

void waitCondition(Routine::promise_type& p, void* condition, bool (*test)(void*)) {
  waitFrame(p, RoutineWait::Condition);
  p.condition = condition;
  p.test = test;
}

}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
  for (Slot& s : slots_) {
    if (s.handle) s.handle.destroy();
  }
}

void RoutineScheduler::reserve(size_t n) {
  slots_.reserve(n);
  order_.reserve(n);
  dead_.reserve(n);
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  const uint32_t i = slots_.acquire();
  Slot& s = slots_[i];
  CORN_ASSERT(!s.handle, "RoutineScheduler: a free slot still holds a routine");
  s.handle = h;
  s.owner = &owner;
  s.running = false;
  s.stopRequested = false;
  h.promise().scheduler = this;
  order_.push_back(i);
  ++owner.routineCount_;
  ++live_;
  RoutineHandle handle(this, i, slots_.generation(i));
  step(i);
  return handle;
}

bool RoutineScheduler::running(RoutineHandle handle) const {
  if (handle.scheduler_ != this || !slots_.alive(handle.slot_, handle.generation_)) return false;
  const Slot& s = slots_[handle.slot_];
  return s.handle && !s.stopRequested;
}

void RoutineScheduler::stop(RoutineHandle handle) {
  if (!running(handle)) return;
  Slot& s = slots_[handle.slot_];
  if (s.running) {
    s.stopRequested = true;  // ends when it next suspends
  } else {
    finish(handle.slot_);
  }
}

void RoutineScheduler::stopAll(Component& owner) {
  if (owner.routineCount_ == 0) return;
  ++walking_;  // finish() must not compact order_ under this loop
  // By index and up to the count at the start: destroying a frame runs its
  // locals' destructors, which may start a routine and grow order_.
  const size_t n = order_.size();
  for (size_t k = 0; k < n; ++k) {
    uint32_t i = order_[k];
    Slot& s = slots_[i];
    if (!s.handle || s.owner != &owner || s.stopRequested) continue;
    if (s.running) {
      s.stopRequested = true;
    } else {
      finish(i);
    }
  }
  --walking_;
  if (walking_ == 0) compact();
}

void RoutineScheduler::step(uint32_t i) {
  slots_[i].running = true;
  Routine::Handle h = slots_[i].handle;
  h.resume();
  Slot& s = slots_[i];  // the vector may have grown during the step
  s.running = false;
  if (h.done() || s.stopRequested) finish(i);
}

void RoutineScheduler::finish(uint32_t i) {
  // The slot is released before the frame is destroyed: the frame's locals'
  // destructors may start routines, which can grow slots_ under a reference.
  Routine::Handle h = slots_[i].handle;
  Slot& s = slots_[i];
  CORN_ASSERT(h && s.owner && s.owner->routineCount_ > 0,
              "RoutineScheduler: finish of a slot without a routine or an owner that counts it");
  if (!h || !s.owner) return;
  if (s.owner->routineCount_ > 0) --s.owner->routineCount_;
  s.handle = {};
  s.owner = nullptr;
  s.stopRequested = false;
  slots_.retire(i);
  --live_;
  dead_.push_back(i);
  h.destroy();
  if (walking_ == 0) compact();
}

bool RoutineScheduler::due(const Routine::promise_type& p, bool physics) const {
  if (physics) return p.wait == RoutineWait::PhysicsTick && time_.physicsTickCount > p.stamp;
  if (time_.frameCount <= p.stamp) return false;
  switch (p.wait) {
    case RoutineWait::Frame:
      return true;
    case RoutineWait::Seconds:
      return time_.time + kTimeSlack >= p.until;
    case RoutineWait::Condition:
      return p.test(p.condition);
    default:
      return false;
  }
}

void RoutineScheduler::resume(bool physics) {
  ++walking_;
  const size_t n = order_.size();  // routines started during the walk wait for the next one
  for (size_t k = 0; k < n; ++k) {
    uint32_t i = order_[k];
    const Slot& s = slots_[i];
    if (!s.handle || s.running || s.stopRequested) continue;
    if (due(s.handle.promise(), physics)) step(i);
  }
  --walking_;
  if (walking_ == 0) compact();
}

void RoutineScheduler::compact() {
  if (dead_.empty()) return;
  size_t out = 0;
  for (uint32_t i : order_) {
    if (slots_[i].handle) order_[out++] = i;
  }
  order_.resize(out);
  for (uint32_t i : dead_) slots_.release(i);
  dead_.clear();
}

}  // namespace Platform
