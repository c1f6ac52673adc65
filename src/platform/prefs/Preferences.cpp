/*
 * Forwards the static preference calls to one process-wide PreferenceStore, which the first call
 * creates, so callers need no set-up step before reading or writing.
 */
#include "platform/prefs/Preferences.hpp"

#include <cstdlib>

namespace Platform {

PreferenceStore& Preferences::store() {
  // Never destroyed: code that runs during static destruction may still read a
  // preference. The exit handler saves instead.
  static PreferenceStore* instance = [] {
    auto* s = new PreferenceStore;
    // Registered once, as the store is created. Exit handlers and static destructors run in
    // reverse order, so a static object completed before this first call is destroyed after
    // closeAtExit() has run.
    std::atexit([] { store().closeAtExit(); });
    return s;
  }();
  return *instance;
}

PreferenceStore::Mode Preferences::open(const std::filesystem::path& folder) {
  return store().open(folder);
}
void Preferences::close() {
  store().close();
}
bool Preferences::save() {
  return store().save();
}
PreferenceStore::Mode Preferences::mode() {
  return store().mode();
}

int Preferences::getInt(std::string_view key, int defaultValue) {
  return store().getInt(key, defaultValue);
}
void Preferences::setInt(std::string_view key, int value) {
  store().setInt(key, value);
}
std::string Preferences::getString(std::string_view key, std::string_view defaultValue) {
  return store().getString(key, defaultValue);
}
void Preferences::setString(std::string_view key, std::string_view value) {
  store().setString(key, value);
}
bool Preferences::hasKey(std::string_view key) {
  return store().hasKey(key);
}
void Preferences::deleteKey(std::string_view key) {
  store().deleteKey(key);
}
void Preferences::deleteAll() {
  store().deleteAll();
}

}  // namespace Platform
