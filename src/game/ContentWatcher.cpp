/*
 * Detects changes by comparing a snapshot of the folder, each path with its write time and size,
 * with the one kept from the last look. The constructor takes the first snapshot without loading
 * anything, so only later changes count. A new snapshot is stored before the load, so a faulty
 * folder is reported once and not again until it changes.
 */
#include "game/ContentWatcher.hpp"

#include <system_error>

#include "game/content/ContentLoader.hpp"
#include "game/content/ContentProblems.hpp"

namespace Game {

namespace fs = std::filesystem;

ContentWatcher::ContentWatcher(std::string folder, double intervalSeconds)
    : folder_(std::move(folder)), interval_(intervalSeconds), seen_(stamp()) {}

ContentWatcher::Stamp ContentWatcher::stamp() const {
  Stamp s;
  std::error_code ec;
  // A file removed or unreadable mid-walk is left out: the next look sees
  // the folder as it settled.
  for (fs::recursive_directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    if (!it->is_regular_file(fileError) || fileError) continue;
    const auto time = it->last_write_time(fileError);
    if (fileError) continue;
    const uintmax_t size = it->file_size(fileError);
    if (fileError) continue;
    s[it->path().string()] = {time, size};
  }
  return s;
}

bool ContentWatcher::poll(double now) {
  if (now - lastLook_ < interval_) return false;
  lastLook_ = now;
  return check();
}

bool ContentWatcher::check() {
  Stamp now = stamp();
  if (now == seen_) return false;
  seen_ = std::move(now);
  GameContent content;
  ContentProblems problems;
  loadContent(folder_, content, problems);
  if (!problems.empty()) {
    faults_ = problems.lines();
    // Also drops sound content from an earlier change that was not taken yet.
    pending_.reset();
    return true;
  }
  faults_.clear();
  pending_ = std::move(content);
  return true;
}

GameContent ContentWatcher::takePending() {
  // Call only while hasPending() is true. Moving the value out leaves the optional engaged; the
  // reset is what clears it.
  GameContent content = std::move(*pending_);
  pending_.reset();
  return content;
}

}  // namespace Game
