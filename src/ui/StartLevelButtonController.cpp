/*
 * Arms a start tap on enable, then follows the level's signals to swap the two object sets. The
 * tap merely asks the cob to appear; the swap waits for onCornAppeared, so it also happens for
 * cobs that appear without a tap. NextLevelHandler brings back the waiting set, and with it the
 * next enable and tap.
 */
#include "ui/StartLevelButtonController.hpp"

#include <string>
#include <vector>

#include "level/CornController.hpp"
#include "platform/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/PointerEventData.hpp"
#include "progress/PlayerStatistics.hpp"

namespace Corn::UI {

bool StartLevelButtonController::IsPointerOverUIObject() {
  Platform::Scene* scene = Platform::Scene::current();
  Platform::EventSystem* events = Platform::EventSystem::current();
  // Without a scene or event system nothing can be hit, so a press counts as free.
  if (!scene || !events) return false;
  Platform::PointerEventData data(events);
  data.position = scene->service<Platform::Input>().primaryPosition();
  // Reused, so the test allocates only on the first press that hits something.
  static std::vector<Platform::RaycastResult> hits;
  events->raycastAll(data, hits);
  const bool over = !hits.empty();
  hits.clear();
  return over;
}

void StartLevelButtonController::awake() {
  if (level) {
    _subscriptions +=
        level->onCornAppeared.connect(this, &StartLevelButtonController::CornAppearedHandler);
    _subscriptions += level->onCornDone.connect(this, &StartLevelButtonController::CornDoneHandler);
  }
  setActive(enableOnClick, false);
  setLabel();
  if (level) {
    _subscriptions +=
        level->onNextLevel.connect(this, &StartLevelButtonController::NextLevelHandler);
  }
}

void StartLevelButtonController::onEnable() {
  startRoutine(WaitForTap());
}

Platform::Routine StartLevelButtonController::WaitForTap() {
  Platform::Input& input = scene().service<Platform::Input>();
  for (;;) {
    // Waits before the first test, so a press in the frame of the enable itself is not taken.
    co_await Platform::NextFrame{};
    if (input.primaryPressed() && !IsPointerOverUIObject()) break;
  }
  ClickHandler();
}

void StartLevelButtonController::ClickHandler() {
  if (!level) return;
  if (LevelSystem::CornController* cob = level->Corn()) cob->Appear();
}

void StartLevelButtonController::CornAppearedHandler() {
  setActive(disableOnClick, false);
  // The null event plays the cob without marking the area as held. This comes before the playing
  // set is switched on, which enables the tap area and arms its WaitForUp to stop the cob at the
  // release.
  if (scene().service<Platform::Input>().anyHeld() && _tapArea) _tapArea->OnPointerDown(nullptr);
  setActive(enableOnClick, true);
}

// Win and loss are treated alike. The waiting set is not switched on here but by onNextLevel.
void StartLevelButtonController::CornDoneHandler(bool) {
  setActive(enableOnClick, false);
}

void StartLevelButtonController::NextLevelHandler(int) {
  setActive(enableOnClick, false);
  setLabel();
  setActive(disableOnClick, true);
}

void StartLevelButtonController::setLabel() {
  if (levelLabel) {
    // A saved level of 0 reads "LEVEL 1".
    levelLabel->setText("LEVEL " +
                        std::to_string(QUOSK::PlayerStats::PlayerStatistics::Level() + 1));
  }
}

void StartLevelButtonController::setActive(
    const std::vector<Platform::Ref<Platform::GameObject>>& set, bool active) {
  for (const Platform::Ref<Platform::GameObject>& o : set) {
    if (o) o->setActive(active);
  }
}

}  // namespace Corn::UI
