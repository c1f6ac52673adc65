// The event log of --event-log: every game event of a run, one line each, in
// the order raised, for people tuning the game and for the determinism
// check (the same recording must give a byte-identical log on every run,
// build and processor). A line is the frame number, the event and its
// arguments:
//
//   118 appear
//   118 LevelStarted 0
//   131 eating 1
//   131 score 1
//   200 heat 0.4167
//
// Floats are written with 4 decimals, heat only when its written value
// changes; "done" carries the seeds the cob had left. The first line, when
// the level controller is found, is "levels N" (the length of the level
// list). Besides the raised events it notes, at the end of each frame, what
// has no event of its own: "hit" when the character is hit first on a cob,
// "total N" and "multiplier N" when the score counter's total or multiplier
// changes, and "record level N" when the saved record's level changes.
// Windows are logged as "window <name> shown|hidden", analytics events as
// "analytics <name> key=value ..." in their key order; a "time" value is
// wall-clock seconds, which differ from run to run, so it is written as "~".
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Event.hpp"
#include "platform/Ref.hpp"
#include "platform/analytics/AnalyticsSdk.hpp"

namespace Platform {
class Scene;
}
namespace Corn::LevelSystem {
class LevelController;
}
namespace Corn::UI {
class ScoreCounter;
}

namespace Game {

class EventLog {
 public:
  using Sink = std::function<void(const char* line, size_t size)>;
  // Lines go to `sink` (a file, or a test's buffer) as they are made.
  explicit EventLog(Sink sink);
  // A sink that appends every line, newline included, to `text`.
  static Sink into(std::string& text) {
    return [&text](const char* line, size_t size) { text.append(line, size); };
  }
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Subscribes to the built scene's level controller, windows and score
  // counter (those it has) and to the class-wide events; a scene search once,
  // not one per frame.
  void attach(Platform::Scene& scene);
  // Ends every subscription, before the scene it attached to goes (a scene
  // rebuilt from reloaded content is attached anew).
  void detach();
  // The frame about to run (1 for the first).
  void setFrame(uint64_t frame) { frame_ = frame; }
  // After each frame: the polled notes.
  void endFrame();
  // Writes one line for an event that the log does not subscribe to itself
  // (window shows, analytics events): "<frame> <text>".
  void note(const char* text);

 private:
  void attachLevel(Corn::LevelSystem::LevelController& level);
  void attachWindows(Platform::Scene& scene);

  // Sits in front of the installed analytics SDK while the log is attached,
  // writing each event before passing it on.
  class AnalyticsTee : public Platform::AnalyticsSdk {
   public:
    AnalyticsTee(EventLog& log, Platform::AnalyticsSdk& next) : log_(log), next_(next) {}
    void reportEvent(std::string_view name, const Platform::EventParams& params) override;
    void sendEventsBuffer() override { next_.sendEventsBuffer(); }
    void pump() override { next_.pump(); }
    Platform::AnalyticsSdk& next() { return next_; }

   private:
    EventLog& log_;
    Platform::AnalyticsSdk& next_;
  };
  std::unique_ptr<AnalyticsTee> analytics_;
  void line(const char* format, ...) __attribute__((format(printf, 2, 3)));

  Sink sink_;
  Platform::Scene* scene_ = nullptr;
  Platform::Ref<Corn::LevelSystem::LevelController> level_;
  Platform::Ref<Corn::UI::ScoreCounter> counter_;
  Platform::Connections connections_;
  uint64_t frame_ = 0;
  int lastHeat_ = -1;  // heat in ten-thousandths, as last written
  bool wasHit_ = false;
  int multiplier_ = 1;
  int total_ = 0;
  int recordLevel_ = -1;
};

}  // namespace Game
