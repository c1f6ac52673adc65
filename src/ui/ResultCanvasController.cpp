/*
 * Runs the result screen from the end of a level to the return to play. Level completion swaps the
 * windows and fades in the win or fail group; a tap fades that group out and loads the next cob or
 * reloads the level; the end of the fade-out resets the score and swaps the windows back. The win
 * flag links the two halves, and _fade holds the one running fade.
 */
#include "ui/ResultCanvasController.hpp"

#include "ui/ScoreCounter.hpp"

namespace Corn::UI {

using QUOSK::WindowsManager::WindowManager;
using QUOSK::WindowsManager::Windows;

void ResultCanvasController::awake() {
  if (levelController) {
    _subscriptions += levelController->onLevelComplete.connect(
        this, &ResultCanvasController::LevelCompleteHandler);
  }
}

WindowManager* ResultCanvasController::manager() const {
  // An assigned manager takes precedence over the global one; the result can be null, so callers
  // test it.
  return windowManager ? windowManager.get() : WindowManager::Instance();
}

void ResultCanvasController::LevelCompleteHandler(int, bool won) {
  if (WindowManager* m = manager()) {
    m->Show(Windows::Result, true);
    m->Hide(Windows::Gameplay);
  }
  win = won;
  // Taps count from the start of the fade-in. An early one replaces that fade, and ShowHandler
  // then never runs.
  _waitingForTap = true;
  DisableGroup(won ? failGroup.get() : winGroup.get());
  startFade(won ? winGroup.get() : failGroup.get(), fadeIn, &ResultCanvasController::ShowHandler);
}

void ResultCanvasController::ClickHandler() {
  // Lets one tap through per result; a second during the fade-out would load or reload again.
  if (!_waitingForTap) return;
  _waitingForTap = false;
  startFade(win ? winGroup.get() : failGroup.get(), fadeOut,
            &ResultCanvasController::FadeOutHandler);
  if (!levelController) return;
  if (win) {
    levelController->LoadNextCorn();
  } else {
    levelController->ReloadLevel();
  }
}

void ResultCanvasController::startFade(Platform::UIGroup* group, const FadeState& state,
                                       FadeCallback callback) {
  stopRoutine(_fade);
  // The routine keeps the address of the state, which must therefore outlive the fade.
  _fade = startRoutine(Fade(group, &state, callback));
}

Platform::Routine ResultCanvasController::Fade(Platform::Ref<Platform::UIGroup> group,
                                               const FadeState* state, FadeCallback callback) {
  float t = 0;
  const float duration = state->duration;
  // Scales time to the curve's 0 to 1 range: with 0.5 s, k is 2, and t = 0.1 reads the curve at
  // 0.2.
  const float k = duration > 0 ? 1.0f / duration : 0.0f;
  while (t < duration) {
    if (group) group->setAlpha(state->alphaCurve.evaluate(t * k));
    co_await Platform::NextFrame{};
    t += time().deltaTime;
  }
  // The loop stops before sampling the end, so the curve's value at 1 is applied here; with a zero
  // duration it is the only one applied.
  if (group) group->setAlpha(state->alphaCurve.evaluate(1));
  if (callback) (this->*callback)(group.get());
}

void ResultCanvasController::DisableGroup(Platform::UIGroup* group) {
  if (!group) return;
  group->setAlpha(0);
  group->setInteractable(false);
  group->setBlocksPointer(false);
}

void ResultCanvasController::ShowHandler(Platform::UIGroup* group) {
  if (!group) return;
  // Input is enabled only once the group has fully appeared.
  group->setInteractable(true);
  group->setBlocksPointer(true);
}

void ResultCanvasController::FadeOutHandler(Platform::UIGroup*) {
  if (ScoreCounter* counter = ScoreCounter::Instance()) counter->ResetScore();
  if (WindowManager* m = manager()) {
    m->Hide(Windows::Result);
    m->Show(Windows::Gameplay, true);
  }
}

}  // namespace Corn::UI
