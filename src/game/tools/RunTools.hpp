// The tools a run of corn can carry besides the game: the autoplay bot, the
// recorder and the replay of pointer input, the event log, and a stop after
// a number of finished levels. main() opens them from the command line and
// calls beforeFrame / afterFrame around every frame, whether the frames are
// drawn in a window, drawn headless or not drawn at all.
//
// A run that records or replays has a fixed frame time and a fixed seed, so
// that the same input gives the same game. A replay refuses, with one line
// saying which, a recording made with other content or from another starting
// record; it ends after the recorded number of frames.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "game/tools/AutoplayBot.hpp"
#include "game/tools/EventLog.hpp"
#include "game/tools/InputRecording.hpp"
#include "platform/Event.hpp"
#include "platform/Ref.hpp"
#include "platform/Time.hpp"

namespace Platform {
class Scene;
}

namespace Game {

struct ToolOptions {
  bool autoplay = false;
  float autoplaySkill = 0.8f;
  AutoplayBot::Strategy autoplayStrategy = AutoplayBot::Strategy::Bot;
  std::string recordPath;    // --record
  std::string replayPath;    // --replay
  std::string eventLogPath;  // --event-log ("-" for standard output)
  int levels = 0;            // --levels: stop after this many finished levels
};

// What makes two runs the same game.
struct RunIdentity {
  uint32_t seed = 0;
  float frameTime = Platform::defaultFrameTime;
  std::string contentHash;
  std::string record;
};

class RunTools {
 public:
  // Reads the recording to replay (before the scene exists: its seed and
  // frame time are the run's). False with one line in `error`.
  static bool readReplay(const std::string& path, InputRecording& recording, std::string& error);

  // Checks a replay against this run and opens the outputs. False with one
  // line in `error`.
  bool open(const ToolOptions& options, const RunIdentity& identity,
            std::optional<InputRecording> replay, std::string& error);
  // Once the scene is built: the recorder, the event log, the level count.
  void attach(Platform::Scene& scene);
  // Before the attached scene goes: a scene rebuilt from reloaded content
  // is attached anew, and the frames, recording and log go on across it.
  void detach();

  void beforeFrame();
  void afterFrame();
  // The replay has played every frame, the level count was reached (and the
  // last level's record written), or an output failed.
  bool done() const;
  // Whether the window's own pointer input should reach the game (not while
  // the bot or a replay plays).
  bool windowPointerInput() const { return !bot_ && !replay_; }
  // Completes the recording and closes the outputs; false when an output
  // failed (its line was written to stderr when it failed, and `error` is
  // then empty) or with one line in `error`.
  bool finish(std::string& error);

  EventLog* eventLog() { return log_.get(); }
  uint64_t frame() const { return frame_; }

 private:
  ToolOptions options_;
  RunIdentity identity_;
  Platform::Scene* scene_ = nullptr;
  std::unique_ptr<AutoplayBot> bot_;
  std::optional<InputRecording> replay_;
  size_t replayAt_ = 0;
  void outputFailed(const std::string& what);

  std::unique_ptr<InputRecording> recording_;  // the header; events go to recordFile_
  std::ofstream recordFile_;
  size_t framesAt_ = 0;  // where the header's count goes
  bool recordedThisFrame_ = false;
  std::string outputError_;
  std::ofstream logFile_;
  std::unique_ptr<EventLog> log_;
  Platform::Connections connections_;
  int levelsDone_ = 0;
  int levelsFlushed_ = 0;        // levelsDone_ when the event log was last flushed
  bool levelsRecorded_ = false;  // the last level of --levels has its record written
  uint64_t frame_ = 0;
};

}  // namespace Game
