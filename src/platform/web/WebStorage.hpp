// The page's persistent folder: /data, an IndexedDB-backed file system
// (IDBFS). Files written there live in memory until persist() copies them to
// IndexedDB, which happens in the background; restore() reads them back at
// start, before anything opens them.
#pragma once

#include <functional>

namespace Platform::Web {

class WebStorage {
 public:
  static constexpr const char* folder = "/data";
  // Mounts the folder and reads what IndexedDB holds into it; `ready` runs
  // once that is done (or failed, with a line logged: the folder then starts
  // empty and the game still runs).
  static void restore(std::function<void()> ready);
  // Starts writing the folder to IndexedDB; one write at a time, a request
  // made while one runs is done after it.
  static void persist();
  // Writes done since start (for tests).
  static int persisted();
};

}  // namespace Platform::Web
