// Watches the content folder for --watch-content: polls the modification
// times and sizes of every file under it (no file-system notification
// service, so it works the same on every host) at most once per interval,
// and when they change, loads and checks the whole folder again. Sound
// content waits in pending() until the host takes it, at the next level
// start; a folder with faults leaves the faults (the lines --check-content
// prints) in faults() and nothing pending, so the game goes on as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/content/Content.hpp"

namespace Game {

class ContentWatcher {
 public:
  explicit ContentWatcher(std::string folder, double intervalSeconds = 1.0);

  // `now` in seconds on any steady clock. Looks at the folder when an
  // interval has passed since the last look; true when that found a change
  // (new content pending, or new faults).
  bool poll(double now);
  // Looks now, whatever the interval.
  bool check();

  bool hasPending() const { return pending_.has_value(); }
  GameContent takePending();
  // The faults of the last change; empty once a change checked sound.
  const std::vector<std::string>& faults() const { return faults_; }

 private:
  using Stamp = std::map<std::string, std::pair<std::filesystem::file_time_type, uintmax_t>>;
  Stamp stamp() const;

  std::string folder_;
  double interval_;
  double lastLook_ = -1e300;
  Stamp seen_;
  std::optional<GameContent> pending_;
  std::vector<std::string> faults_;
};

}  // namespace Game
