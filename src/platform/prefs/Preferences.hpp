// The game's preference store, process-wide, used the way a mobile preference
// store is: Preferences::getInt("sound", 1), Preferences::setInt("sound", 0).
// Until the host opens a data folder it is an empty in-memory store, which is
// what headless tests run on. PreferenceStore.hpp has the rules on files,
// durability, bad files and the one-owner lock.
//
// What the host does:
//   Preferences::open(resolveDataFolder(options.dataDir));  at start, before game code runs
//   Preferences::save();   after every frame (or let PreferencesAutosave do it),
//                          and whenever the app goes to the background
//   Preferences::close();  on a clean exit; an exit handler saves if it is forgotten
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/prefs/PreferenceStore.hpp"

namespace Platform {

class Preferences {
 public:
  static PreferenceStore::Mode open(const std::filesystem::path& folder);
  static void close();
  // Writes pending changes durably; nothing when nothing changed. False only
  // when a write failed (the changes are kept and tried again next time).
  static bool save();
  static PreferenceStore::Mode mode();

  static int getInt(std::string_view key, int defaultValue = 0);
  static void setInt(std::string_view key, int value);
  static std::string getString(std::string_view key, std::string_view defaultValue = {});
  static void setString(std::string_view key, std::string_view value);
  static bool hasKey(std::string_view key);
  static void deleteKey(std::string_view key);
  static void deleteAll();

  static PreferenceStore& store();
};

}  // namespace Platform
