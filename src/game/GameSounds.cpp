/*
 * Connects the level's completion and the listed buttons' clicks to one playing routine when the
 * component wakes, so each of these events ends as a clip name handed to the SoundManager.
 */
#include "game/GameSounds.hpp"

#include "feedback/SoundManager.hpp"
#include "level/LevelController.hpp"
#include "platform/ui/Button.hpp"
#include "windows/SettingsController.hpp"

namespace Game {

void GameSounds::awake() {
  if (Corn::LevelSystem::LevelController* l = level.get()) {
    subscriptions_ +=
        l->onLevelComplete.connect([this](int, bool win) { play(win ? winSound : loseSound); });
  }
  for (const auto& button : buttons) {
    if (Platform::Button* b = button.get()) {
      subscriptions_ += b->onClick.connect([this] { play(clickSound); });
    }
  }
}

void GameSounds::play(const std::string& clip) {
  // The flag is read at each play, so switching sound takes effect without reconnecting anything.
  if (!SettingsController::canSound || clip.empty()) return;
  if (SoundManager* manager = SoundManager::Instance()) manager->PlaySound(clip, false);
}

}  // namespace Game
