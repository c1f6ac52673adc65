/*
 * Ties saving to a scene: registers itself as a system while it lives, saving at each frame end
 * and on destruction.
 */
#include "platform/prefs/PreferencesAutosave.hpp"

#include "platform/prefs/Preferences.hpp"

namespace Platform {

PreferencesAutosave::PreferencesAutosave(Scene& scene) : scene_(scene) {
  scene_.addSystem(*this, kOrder);
}

PreferencesAutosave::~PreferencesAutosave() {
  scene_.removeSystem(*this);
  Preferences::save();
}

void PreferencesAutosave::frameEnd() {
  Preferences::save();
}

}  // namespace Platform
