// ResultCanvasController: the screen at the end of a level. It brings up the
// result window over the hidden gameplay window, fades in the win or the fail
// group along an authored curve, and on a tap (ResultTapArea) fades the group
// out while asking the level controller, in the same frame, for the next
// level after a win or a reload after a loss. When the fade-out has ended the
// score counter is reset, the result window hidden and the gameplay window
// shown again.
//
// Choices made here:
//   - One tap per level end. The first tap is taken; every later one is
//     ignored until the next level end, so taps while the fade-out runs never
//     repeat the request (a second LoadNextCorn would skip a level the player
//     never saw). A tap before any level end is ignored as well.
//   - One fade at a time: starting a fade stops the one still running, so a
//     tap during the fade-in fades out cleanly instead of two fades fighting
//     over the alpha. The stopped fade-in's callback does not run.
//   - Without an authored windowManager the scene's WindowManager::Instance()
//     serves, so a result screen never ends up unable to leave.
//   - A group is switched interactable and pointer-blocking only by the end
//     of its fade-in, and switched off only when the other outcome's level end
//     clears it; the faded-out group keeps its flags, and hiding the result
//     window is what takes it off the screen.
#pragma once

#include "level/LevelController.hpp"
#include "platform/Component.hpp"
#include "platform/Curve.hpp"
#include "platform/Event.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/ui/UIGroup.hpp"
#include "ui/TapArea.hpp"
#include "windows/WindowManager.hpp"

namespace Corn::UI {

class ResultCanvasController : public Platform::Component {
 public:
  struct FadeState {
    float duration = 0.3f;  // seconds; 0 or less: at once
    // The group's alpha over the fade's progress, 0 to 1.
    Platform::AnimationCurve alphaCurve;
  };

  Platform::Ref<QUOSK::WindowsManager::WindowManager> windowManager;
  FadeState fadeIn{0.3f, Platform::AnimationCurve::linear(0, 0, 1, 1)};
  FadeState fadeOut{0.3f, Platform::AnimationCurve::linear(0, 1, 1, 0)};
  Platform::Ref<LevelSystem::LevelController> levelController;
  Platform::Ref<Platform::UIGroup> winGroup;
  Platform::Ref<Platform::UIGroup> failGroup;
  Platform::Ref<TapArea> gamePlayTapArea;  // carried for the layout; unused
  // The outcome of the last level end.
  Platform::RuntimeState<bool> win{false};

  // The tap on the result screen (ResultTapArea).
  void ClickHandler();
  // Whether a level end is waiting for its tap.
  bool waitingForTap() const { return _waitingForTap; }

 protected:
  void awake() override;

 private:
  using FadeCallback = void (ResultCanvasController::*)(Platform::UIGroup*);

  void LevelCompleteHandler(int levelIndex, bool win);
  void startFade(Platform::UIGroup* group, const FadeState& state, FadeCallback callback);
  Platform::Routine Fade(Platform::Ref<Platform::UIGroup> group, const FadeState* state,
                         FadeCallback callback);
  void DisableGroup(Platform::UIGroup* group);
  void ShowHandler(Platform::UIGroup* group);
  void FadeOutHandler(Platform::UIGroup* group);
  QUOSK::WindowsManager::WindowManager* manager() const;

  Platform::RuntimeState<bool> _waitingForTap{false};
  Platform::RuntimeState<Platform::RoutineHandle> _fade;
  Platform::Connections _subscriptions;
};

}  // namespace Corn::UI
