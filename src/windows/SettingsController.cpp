/*
 * Reads both switches from the preference store at start, sets the class-wide flags and icons from
 * them and connects the buttons. A click on a switch then runs flip, which changes and saves the
 * stored value, and its result goes to the flag and the icon.
 */
#include "windows/SettingsController.hpp"

#include <string>

#include "feedback/Vibrator.hpp"
#include "platform/Log.hpp"
#include "platform/prefs/Preferences.hpp"

namespace {

using Platform::Preferences;
using Platform::PreferenceStore;

// Once per run, whichever switch found the store unwritable first.
bool warnedUnsaved = false;

void saveNow(const char* key) {
  // A save that reports success in read-only mode still counts as unsaved.
  const bool saved = Preferences::save() && Preferences::mode() != PreferenceStore::Mode::ReadOnly;
  if (saved || warnedUnsaved) return;
  warnedUnsaved = true;
  Platform::Log::warning(
      std::string("[SettingsController] the preference store could not save \"") + key +
      "\"; the switch holds for this run only");
}

}  // namespace

void SettingsController::onEnable() {
  if (_animator) _animator->PlayAnim(1);
  // Matches the closing animation, so the next click opens the panel.
  _isShown = false;
}

void SettingsController::start() {
  const bool vibro = Preferences::getInt(vibroKey, 1) == 1;
  QUOSK::Vibrator::Vibrator::canVibrate = vibro;
  paint(_vibroIcon.get(), vibro);
  const bool sound = Preferences::getInt(soundKey, 1) == 1;
  paint(_soundIcon.get(), sound);
  canSound = sound;
  if (_settingsButton) {
    _subscriptions += _settingsButton->onClick.connect(this, &SettingsController::ShowSettings);
  }
  if (_sound) _subscriptions += _sound->onClick.connect(this, &SettingsController::Sound);
  if (_vibro) _subscriptions += _vibro->onClick.connect(this, &SettingsController::Vibro);
}

void SettingsController::ShowSettings() {
  // Picked from the state before the flip below: a closed panel plays group 0.
  if (_animator) _animator->PlayAnim(_isShown ? 1 : 0);
  _isShown = !_isShown;
}

bool SettingsController::flip(const char* key) {
  // The same test as in start, where just 1 means on: a missing key reads as 1 and becomes 0,
  // while a stored 2 counts as off and becomes 1.
  const bool on = Preferences::getInt(key, 1) != 1;
  Preferences::setInt(key, on ? 1 : 0);
  saveNow(key);
  return on;
}

void SettingsController::Vibro() {
  const bool on = flip(vibroKey);
  QUOSK::Vibrator::Vibrator::canVibrate = on;
  paint(_vibroIcon.get(), on);
}

void SettingsController::Sound() {
  const bool on = flip(soundKey);
  canSound = on;
  paint(_soundIcon.get(), on);
}

void SettingsController::paint(Platform::Image* icon, bool on) const {
  if (icon) icon->setColor(on ? Platform::Colors::white : _offColor);
}
