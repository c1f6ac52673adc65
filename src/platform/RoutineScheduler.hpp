// Keeps the scene's running routines in start order and resumes them at the
// frame loop's routine phases. Owned by the Scene; components reach it through
// startRoutine / stopRoutine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Routine.hpp"
#include "platform/SlotTable.hpp"
#include "platform/Time.hpp"

namespace Platform {

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle start(Component& owner, Routine routine);
  void stop(RoutineHandle handle);
  void stopAll(Component& owner);
  bool running(RoutineHandle handle) const;

  // Resumes routines waiting for a physics tick.
  void resumePhysics() { resume(true); }
  // Resumes routines waiting for a frame, for seconds or for a condition.
  void resumeFrame() { resume(false); }
  size_t count() const { return live_; }
  // Makes room so that starting this many routines allocates no bookkeeping.
  void reserve(size_t n);

  const Time& time() const { return time_; }

 private:
  friend void detail::waitFrame(Routine::promise_type&, RoutineWait);
  // A routine's slot; its generation, kept by the table, names it in handles.
  struct Slot {
    Routine::Handle handle;
    Component* owner = nullptr;
    bool running = false;
    bool stopRequested = false;
  };

  void resume(bool physics);
  void step(uint32_t slot);
  void finish(uint32_t slot);
  bool due(const Routine::promise_type& p, bool physics) const;
  void compact();

  const Time& time_;
  // A finished routine's slot is retired at once (its handles read stale)
  // and released at the next compaction, once no walk of order_ can meet it.
  SlotTable<Slot> slots_;
  std::vector<uint32_t> order_;  // live slots in start order (dead ones until compacted)
  std::vector<uint32_t> dead_;   // retired, released at the next compaction
  size_t live_ = 0;
  int walking_ = 0;
};

}  // namespace Platform
