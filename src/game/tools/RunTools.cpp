#include "game/tools/RunTools.hpp"

#include <cstdio>
#include <fstream>

#include "level/LevelController.hpp"
#include "platform/Scene.hpp"
#include "platform/input/Input.hpp"

namespace Game {

bool RunTools::readReplay(const std::string& path, InputRecording& recording, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::string why;
  if (!InputRecording::read(in, recording, why)) {
    error = path + ": " + why;
    return false;
  }
  return true;
}

bool RunTools::open(const ToolOptions& options, const RunIdentity& identity,
                    std::optional<InputRecording> replay, std::string& error) {
  options_ = options;
  identity_ = identity;
  if (replay) {
    const std::string& path = options.replayPath;
    if (replay->contentHash != identity.contentHash) {
      error = path + ": recorded with other content (content hash " + replay->contentHash +
              ", this content " + identity.contentHash + ")";
      return false;
    }
    if (replay->record != identity.record) {
      error = path + ": recorded from another player record (" +
              (replay->record.empty() ? std::string("none") : replay->record) + ", this run " +
              (identity.record.empty() ? std::string("none") : identity.record) + ")";
      return false;
    }
    replay_ = std::move(replay);
  }
  if (options.autoplay && !replay_) {
    bot_ = std::make_unique<AutoplayBot>(options.autoplaySkill, identity.seed,
                                         options.autoplayStrategy);
  }
  if (!options.recordPath.empty()) {
    recording_ = std::make_unique<InputRecording>();
    recording_->seed = identity.seed;
    recording_->frameTime = identity.frameTime;
    recording_->contentHash = identity.contentHash;
    recording_->record = identity.record;
  }
  if (!options.eventLogPath.empty()) {
    if (options.eventLogPath == "-") {
      log_ = std::make_unique<EventLog>([](const char* text, size_t n) {
        std::fwrite(text, 1, n, stdout);
      });
    } else {
      logFile_.open(options.eventLogPath, std::ios::binary | std::ios::trunc);
      if (!logFile_) {
        error = options.eventLogPath + ": cannot be written";
        return false;
      }
      log_ = std::make_unique<EventLog>([this](const char* text, size_t n) {
        logFile_.write(text, static_cast<std::streamsize>(n));
      });
    }
  }
  return true;
}

void RunTools::attach(Platform::Scene& scene) {
  scene_ = &scene;
  if (recording_) {
    scene.service<Platform::Input>().setPointerFeedObserver(
        [this](const Platform::PointerFeed& feed) { recording_->events.push_back({frame_, feed}); });
  }
  if (log_) log_->attach(scene);
  if (options_.levels > 0) {
    if (auto* level = scene.findObjectOfType<Corn::LevelSystem::LevelController>()) {
      connections_ += level->onLevelComplete.connect([this](int, bool) { ++levelsDone_; });
    }
  }
}

void RunTools::detach() {
  if (scene_ && recording_) scene_->service<Platform::Input>().setPointerFeedObserver({});
  if (log_) log_->detach();
  connections_.reset();
  scene_ = nullptr;
}

void RunTools::beforeFrame() {
  ++frame_;
  if (log_) log_->setFrame(frame_);
  if (!scene_) return;
  Platform::Input& input = scene_->service<Platform::Input>();
  if (replay_) {
    const auto& events = replay_->events;
    while (replayAt_ < events.size() && events[replayAt_].frame == frame_) {
      feedInput(input, events[replayAt_++].feed);
    }
  } else if (bot_) {
    bot_->beforeFrame(*scene_, input, identity_.frameTime);
  }
}

void RunTools::afterFrame() {
  if (log_) log_->endFrame();
  // Each finished level reaches the log's file as it ends, so whoever
  // watches the file (scripts/soak keys its memory samples to it) sees
  // levels as they are played, not a buffer later.
  if (levelsDone_ != levelsFlushed_ && logFile_.is_open()) {
    logFile_.flush();
    levelsFlushed_ = levelsDone_;
  }
  if (recording_) recording_->frames = frame_;
}

bool RunTools::done() const {
  if (replay_ && frame_ >= replay_->frames) return true;
  return options_.levels > 0 && levelsDone_ >= options_.levels;
}

bool RunTools::finish(std::string& error) {
  if (scene_ && recording_) scene_->service<Platform::Input>().setPointerFeedObserver({});
  connections_.reset();
  log_.reset();
  if (logFile_.is_open()) logFile_.close();
  if (!recording_) return true;
  std::ofstream out(options_.recordPath, std::ios::binary | std::ios::trunc);
  if (out) recording_->write(out);
  if (!out) {
    error = options_.recordPath + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace Game
