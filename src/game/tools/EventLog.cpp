/*
 * Turns what happens in a scene into text lines stamped with the current frame. Subscriptions made
 * in attach write through line() as events fire, while endFrame compares polled values with the
 * last ones written and notes the differences. Both end in the one sink, so the caller must set
 * the frame number before the frame runs and call endFrame after it. Analytics events come in
 * through a tee that is installed as the current SDK and passes each one on.
 */
#include "game/tools/EventLog.hpp"

#include <cmath>
#include <cstdarg>
#include <string>
#include <variant>

#include "character/CharacterController.hpp"
#include "level/CornController.hpp"
#include "level/LevelController.hpp"
#include "platform/Scene.hpp"
#include "progress/PlayerStatistics.hpp"
#include "ui/ScoreCounter.hpp"
#include "windows/IWindow.hpp"

namespace Game {

using Corn::LevelSystem::CharacterController;
using Corn::LevelSystem::CornController;
using Corn::LevelSystem::LevelController;

EventLog::EventLog(Sink sink) : sink_(std::move(sink)) {}

EventLog::~EventLog() {
  // Puts the wrapped SDK back only while the tee is still the current one; an SDK installed since
  // then stays in place.
  if (analytics_ && &Platform::AnalyticsSdk::current() == analytics_.get()) {
    Platform::AnalyticsSdk::setCurrent(&analytics_->next());
  }
}

void EventLog::AnalyticsTee::reportEvent(std::string_view name,
                                         const Platform::EventParams& params) {
  char buf[200];
  int n =
      std::snprintf(buf, sizeof buf, "analytics %.*s", static_cast<int>(name.size()), name.data());
  // snprintf returns the length it wanted, not what fitted, so n can pass the end of buf. The
  // check at the top of the loop stops before the subtraction for room could wrap around; an event
  // too long for the buffer is logged cut, but is still passed on whole.
  for (const auto& [key, value] : params) {
    if (n >= static_cast<int>(sizeof buf) - 1) break;
    const size_t room = sizeof buf - static_cast<size_t>(n);
    if (key == "time") {
      n += std::snprintf(buf + n, room, " %s=~", key.c_str());
    } else if (const auto* i = std::get_if<int32_t>(&value)) {
      n += std::snprintf(buf + n, room, " %s=%d", key.c_str(), *i);
    } else if (const auto* b = std::get_if<bool>(&value)) {
      n += std::snprintf(buf + n, room, " %s=%s", key.c_str(), *b ? "true" : "false");
    } else {
      n +=
          std::snprintf(buf + n, room, " %s=%s", key.c_str(), std::get<std::string>(value).c_str());
    }
  }
  log_.note(buf);
  next_.reportEvent(name, params);
}

void EventLog::attachWindows(Platform::Scene& scene) {
  for (auto* window : scene.findObjectsOfType<QUOSK::WindowsManager::IWindow>()) {
    const std::string& name = window->name();
    // The handler captures its own copy of the name, since the reference is gone once this loop
    // has moved on.
    connections_ += window->onShow.connect([this, name](bool shown) {
      line("window %s %s", name.c_str(), shown ? "shown" : "hidden");
    });
  }
}

void EventLog::line(const char* format, ...) {
  char buf[256];
  int n = std::snprintf(buf, sizeof buf, "%llu ", static_cast<unsigned long long>(frame_));
  va_list args;
  va_start(args, format);
  // One byte is held back for the newline. Text that would need 300 bytes is cut so that n becomes
  // 254, with the newline at 254 and the terminator at 255, so even a cut line ends properly.
  n += std::vsnprintf(buf + n, sizeof buf - static_cast<size_t>(n) - 1, format, args);
  va_end(args);
  if (n > static_cast<int>(sizeof buf) - 2) n = static_cast<int>(sizeof buf) - 2;
  buf[n++] = '\n';
  buf[n] = 0;
  sink_(buf, static_cast<size_t>(n));
}

void EventLog::note(const char* text) {
  line("%s", text);
}

// Unhooks the tee before destroying it, or the current SDK would dangle. The last written heat,
// total and multiplier are kept, so after a new attach only values that differ from them are
// written.
void EventLog::detach() {
  connections_.reset();
  if (analytics_ && &Platform::AnalyticsSdk::current() == analytics_.get()) {
    Platform::AnalyticsSdk::setCurrent(&analytics_->next());
  }
  analytics_.reset();
  scene_ = nullptr;
  level_ = nullptr;
}

void EventLog::attach(Platform::Scene& scene) {
  scene_ = &scene;
  connections_ +=
      LevelController::LevelStarted.connect([this](int level) { line("LevelStarted %d", level); });
  connections_ += LevelController::LevelFinished.connect([this](bool won, int place, int level) {
    line("LevelFinished %d %d %d", won ? 1 : 0, place, level);
  });
  connections_ += CharacterController::isEating.connect(
      [this](bool eating) { line("eating %d", eating ? 1 : 0); });
  // Takes the saved level as the baseline, so endFrame notes only changes made after attaching.
  recordLevel_ = QUOSK::PlayerStats::PlayerStatistics::Level();
  // The tee must wrap the current SDK before it becomes current itself; the other way round it
  // would forward to itself.
  analytics_ = std::make_unique<AnalyticsTee>(*this, Platform::AnalyticsSdk::current());
  Platform::AnalyticsSdk::setCurrent(analytics_.get());
  attachWindows(scene);
  if (auto* level = scene.findObjectOfType<LevelController>()) attachLevel(*level);
  counter_ = scene.findObjectOfType<Corn::UI::ScoreCounter>();
}

void EventLog::attachLevel(LevelController& level) {
  level_ = &level;
  line("levels %d", static_cast<int>(level.Levels().size()));
  connections_ += level.onCornSpawned.connect([this](CornController*) { line("spawned"); });
  connections_ += level.onCornAppear.connect([this] { line("appear"); });
  connections_ += level.onCornAppeared.connect([this] { line("appeared"); });
  connections_ += level.onCornScoreChanged.connect([this](int s) { line("score %d", s); });
  connections_ += level.onCornHeatChanged.connect([this](float heat) {
    // Compares the rounded value that would be printed, so changes too small to show add no line:
    // 0.41666 and 0.41668 both give 4167, written once as 0.4167.
    const int written = static_cast<int>(std::lround(static_cast<double>(heat) * 10000.0));
    if (written == lastHeat_) return;
    lastHeat_ = written;
    line("heat %d.%04d", written / 10000, written % 10000);
  });
  connections_ +=
      level.onHeatThreshold.connect([this](bool up) { line("threshold %d", up ? 1 : 0); });
  connections_ += level.onCornDone.connect([this](bool win) {
    LevelController* l = level_.get();
    CornController* cob = l ? l->Corn() : nullptr;
    const int left = cob ? cob->TotalCorns() - cob->Score() : 0;
    line("done %d cob %d left %d", win ? 1 : 0, l ? l->CornIndex() : -1, left);
  });
  connections_ += level.onLevelComplete.connect(
      [this](int index, bool win) { line("complete %d %d", index, win ? 1 : 0); });
  connections_ += level.onNextLevel.connect([this](int index) { line("next %d", index); });
}

void EventLog::endFrame() {
  if (LevelController* level = level_.get()) {
    CharacterController* character = level->Character();
    const bool hit = character && character->WasHit;
    // Writes on the change from not hit to hit only; the flag has to drop for at least one frame
    // end before another hit is noted.
    if (hit && !wasHit_) line("hit");
    wasHit_ = hit;
  }
  if (Corn::UI::ScoreCounter* counter = counter_.get()) {
    if (counter->Score() != total_) {
      total_ = counter->Score();
      line("total %d", total_);
    }
    if (counter->Multiplier() != multiplier_) {
      multiplier_ = counter->Multiplier();
      line("multiplier %d", multiplier_);
    }
  }
  const int recordLevel = QUOSK::PlayerStats::PlayerStatistics::Level();
  if (recordLevel != recordLevel_) {
    recordLevel_ = recordLevel;
    line("record level %d", recordLevel);
  }
}

}  // namespace Game
