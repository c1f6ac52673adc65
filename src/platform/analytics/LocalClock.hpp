// LocalClock: the device's clock as analytics reads it (the time between a
// level's start and finish events). It is the wall clock, so a user who sets
// the clock back makes that time negative; tests replace it to set the time.
#pragma once

#include <chrono>
#include <functional>

namespace Platform {

class LocalClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  using Source = std::function<TimePoint()>;

  static TimePoint now() { return source() ? source()() : std::chrono::system_clock::now(); }

  // Replaces the clock while it lives (tests).
  class Override {
   public:
    explicit Override(Source s) : previous_(std::move(source())) { source() = std::move(s); }
    ~Override() { source() = std::move(previous_); }
    Override(const Override&) = delete;
    Override& operator=(const Override&) = delete;

   private:
    Source previous_;
  };

 private:
  static Source& source() {
    static Source s;
    return s;
  }
};

}  // namespace Platform
