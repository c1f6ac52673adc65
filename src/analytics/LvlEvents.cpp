/*
 * Subscribes to the level controller's signals in the creation hook and turns each one into an
 * EventsManager call. LevelStart stamps _lvlStartTime, and LevelFinished measures from that stamp
 * without clearing it, so a second finish would count from the same start. The level number is
 * sent both as the number and as the count.
 */
#include "analytics/LvlEvents.hpp"

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "analytics/EventsManager.hpp"
#include "level/LevelController.hpp"

namespace QUOSK::Analytics {

using Corn::LevelSystem::LevelController;
using Platform::LocalClock;

namespace {

constexpr int kLevelLoop = 1;
constexpr bool kLevelRandom = false;
constexpr std::string_view kLevelDiff = "standart";

std::string levelName(int level) {
  return "Level_" + std::to_string(level);
}

int elapsedSeconds(LocalClock::TimePoint start, LocalClock::TimePoint now) {
  // Tested before the subtraction, which could overflow when counting from the earliest
  // representable time.
  if (start == LocalClock::TimePoint::min()) return 0;
  double seconds = std::chrono::duration<double>(now - start).count();
  // Drops the fraction: 61.9 becomes 61 and -0.5 becomes 0.
  seconds = std::trunc(seconds);
  constexpr double lo = std::numeric_limits<int>::min();
  constexpr double hi = std::numeric_limits<int>::max();
  // Both limits are checked before the cast, because converting an out-of-range double to int is
  // undefined behaviour.
  if (!(seconds >= lo)) return std::numeric_limits<int>::min();
  if (seconds > hi) return std::numeric_limits<int>::max();
  return static_cast<int>(seconds);
}

}  // namespace

void LvlEvents::awake() {
  _subscriptions += LevelController::LevelFinished.connect(this, &LvlEvents::LevelFinished);
  _subscriptions += LevelController::LevelStarted.connect(this, &LvlEvents::LevelStart);
}

void LvlEvents::LevelStart(int Level) {
  _lvlStartTime = LocalClock::now();
  EventsManager::Instance().SendLevelStart(Level, levelName(Level), Level, kLevelLoop, kLevelRandom,
                                           kLevelDiff);
}

void LvlEvents::LevelFinished(bool won, int place, int level) {
  int time = elapsedSeconds(_lvlStartTime, LocalClock::now());
  // The finishing place travels in the progress argument, right after time; both are ints, so
  // swapping them would still compile.
  EventsManager::Instance().SendLevelFinish(level, levelName(level), level, kLevelLoop,
                                            won ? "Won" : "Lost", time, place, kLevelRandom,
                                            kLevelDiff);
}

}  // namespace QUOSK::Analytics
