/*
 * Drives the tool side of a run: replaying or generating input, recording it, logging events and
 * deciding when to stop. The order is open, attach, then beforeFrame and afterFrame around each
 * frame until done() is true, and finally finish. The frame counter raised in beforeFrame is what
 * ties the parts together, as it stamps log lines and recorded events and picks the replay events
 * to feed. Write failures during the run are gathered in one error string, which also ends it.
 */
#include "game/tools/RunTools.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "level/LevelController.hpp"
#include "platform/Scene.hpp"
#include "platform/files/BoundedFile.hpp"
#include "platform/input/Input.hpp"

namespace Game {

bool RunTools::readReplay(const std::string& path, InputRecording& recording, std::string& error) {
  std::string bytes, why;
  if (Platform::readBoundedFile(path, Platform::FileKind::Recording, bytes, why) !=
      Platform::FileReadStatus::Read) {
    error = Platform::printable(path) + ": " + why;
    return false;
  }
  std::istringstream in(std::move(bytes));
  if (!InputRecording::read(in, recording, why)) {
    error = Platform::printable(path) + ": " + Platform::printable(why);
    return false;
  }
  if (recording.cutShort) {
    std::fprintf(stderr,
                 "corn: %s: cut short (the run that recorded it did not end); replaying to its "
                 "last event, frame %llu\n",
                 Platform::printable(path).c_str(),
                 static_cast<unsigned long long>(recording.frames));
  }
  return true;
}

bool RunTools::open(const ToolOptions& options, const RunIdentity& identity,
                    std::optional<InputRecording> replay, std::string& error) {
  options_ = options;
  identity_ = identity;
  if (replay) {
    const std::string& path = options.replayPath;
    // Both replay checks come before any output file is opened, because opening truncates: a
    // refused replay leaves earlier recordings and logs untouched.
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
  // A replay takes precedence over the bot, so the two never feed input in the same run.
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
    // Made now, so a path that cannot take it is refused before the run,
    // and written as the run goes, so a killed run keeps what it recorded.
    recordFile_.open(options.recordPath, std::ios::binary | std::ios::trunc);
    std::ostringstream header;
    recording_->writeHeader(header, true);
    // Offset of the count's field, just after the word "frames": the header ends in kFramesWidth
    // blanks and a newline, so a header of 150 bytes gives 150 - 1 - 21 = 128. finish() seeks
    // here, so the header must stay at the very start of the file, with the count as its last
    // line.
    framesAt_ = header.str().size() - 1 - InputRecording::kFramesWidth;
    // Flushed so that a failure to open or to write shows in the check below, not during the run.
    recordFile_ << header.str() << std::flush;
    if (!recordFile_) {
      error = options.recordPath + ": cannot be written";
      return false;
    }
  }
  if (!options.eventLogPath.empty()) {
    if (options.eventLogPath == "-") {
      log_ = std::make_unique<EventLog>([this](const char* text, size_t n) {
        if (std::fwrite(text, 1, n, stdout) != n || std::ferror(stdout)) {
          outputFailed("the event log's standard output");
        }
      });
    } else {
      logFile_.open(options.eventLogPath, std::ios::binary | std::ios::trunc);
      if (!logFile_) {
        error = options.eventLogPath + ": cannot be written";
        return false;
      }
      log_ = std::make_unique<EventLog>([this](const char* text, size_t n) {
        logFile_.write(text, static_cast<std::streamsize>(n));
        if (!logFile_) outputFailed(options_.eventLogPath);
      });
    }
  }
  return true;
}

void RunTools::attach(Platform::Scene& scene) {
  scene_ = &scene;
  if (recording_) {
    scene.service<Platform::Input>().setPointerFeedObserver(
        [this](const Platform::PointerFeed& feed) {
          // Reads frame_ at the moment of the feed. As beforeFrame raises it first, input fed
          // there is recorded under the frame about to run, which is the frame a replay feeds it
          // before.
          InputRecording::writeEvent(recordFile_, {frame_, feed});
          recordedThisFrame_ = true;
        });
  }
  if (log_) log_->attach(scene);
  if (options_.levels > 0) {
    if (auto* level = scene.findObjectOfType<Corn::LevelSystem::LevelController>()) {
      connections_ += level->onLevelComplete.connect([this](int, bool) { ++levelsDone_; });
      // The finished level's record is written when the game moves on from
      // its result, not when it completes: the run ends there.
      connections_ += level->onNextLevel.connect([this](int) {
        if (levelsDone_ >= options_.levels) levelsRecorded_ = true;
      });
    }
  }
}

// Clears the observer while scene_ still points at the scene, since it captures this object. The
// frame number, the replay position and the level counts are left alone, so a scene attached later
// continues the same run.
void RunTools::detach() {
  if (scene_ && recording_) scene_->service<Platform::Input>().setPointerFeedObserver({});
  if (log_) log_->detach();
  connections_.reset();
  scene_ = nullptr;
}

void RunTools::beforeFrame() {
  // Raised before anything else, so the first frame is 1, as in recordings.
  ++frame_;
  if (log_) log_->setFrame(frame_);
  if (!scene_) return;
  Platform::Input& input = scene_->service<Platform::Input>();
  if (replay_) {
    const auto& events = replay_->events;
    // Relies on the events being in frame order and on the counter rising by one per call. With
    // events at 12, 12 and 40, frame 12 feeds the first two in file order and the third waits at
    // the front until frame 40.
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
    if (!logFile_) outputFailed(options_.eventLogPath);
    levelsFlushed_ = levelsDone_;
  }
  if (recording_) {
    // Kept up to date each frame, so finish() writes the number of the last frame that ran to its
    // end.
    recording_->frames = frame_;
    // A frame's events reach the file with the frame, not a buffer later.
    if (recordedThisFrame_) recordFile_.flush();
    recordedThisFrame_ = false;
    if (!recordFile_) outputFailed(options_.recordPath);
  }
}

void RunTools::outputFailed(const std::string& what) {
  // Keeps the first failure only; a broken stream stays broken and would otherwise report again at
  // every later write.
  if (!outputError_.empty()) return;
  outputError_ = what + ": a write failed (" + std::strerror(errno) + "); the run stops";
  // Said at once, not at the end: what follows is not written.
  std::fprintf(stderr, "corn: %s\n", outputError_.c_str());
}

bool RunTools::done() const {
  if (!outputError_.empty()) return true;
  // A replay of 5400 frames is done once frame 5400 has begun, so ask between frames; one with no
  // frames is done before the first.
  if (replay_ && frame_ >= replay_->frames) return true;
  return options_.levels > 0 && levelsRecorded_;
}

bool RunTools::finish(std::string& error) {
  if (scene_ && recording_) scene_->service<Platform::Input>().setPointerFeedObserver({});
  connections_.reset();
  // The log goes before its file is closed, as its sink writes into that file.
  log_.reset();
  if (logFile_.is_open()) {
    logFile_.close();
    // Buffered text may reach the disk only on closing, so this can be the first sign of a failed
    // write.
    if (!logFile_) outputFailed(options_.eventLogPath);
  }
  if (options_.eventLogPath == "-" && std::fflush(stdout) != 0) {
    outputFailed("the event log's standard output");
  }
  if (recording_ && recordFile_.is_open()) {
    // The count over the header's spaces: the file now reads as whole.
    recordFile_.seekp(static_cast<std::streamoff>(framesAt_));
    // Overwrites exactly the blanks: 5400 becomes a space, four digits and 16 spaces, 21 bytes in
    // all, so the newline and the events after it stay as they are.
    recordFile_ << InputRecording::framesText(recording_->frames);
    recordFile_.close();
    if (!recordFile_) outputFailed(options_.recordPath);
  }
  if (!outputError_.empty()) {
    // Already said when it happened.
    error.clear();
    // False with an empty error means the run failed but the message is already on stderr, so a
    // caller need not print another.
    return false;
  }
  return true;
}

}  // namespace Game
