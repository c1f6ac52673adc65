/*
 * Starts and stops the current cob from presses, with eventData as the record of a held press. The
 * cob is looked up through the level controller at each call, so a change of cob needs no
 * rewiring.
 */
#include "ui/TapArea.hpp"

#include "level/CornController.hpp"
#include "platform/Scene.hpp"
#include "platform/input/Input.hpp"

namespace Corn::UI {

void TapArea::onValidate() {
  graphic = getComponent<NonDrawingGraphic>();
}

void TapArea::awake() {
  if (!graphic) graphic = getComponent<NonDrawingGraphic>();
  if (levelController) {
    _subscriptions += levelController->onCornAppeared.connect(this, &TapArea::CornAppearedHandler);
  }
}

void TapArea::onEnable() {
  if (graphic) graphic->setEnabled(true);
  _start = startRoutine(WaitForUp());
}

void TapArea::onDisable() {
  if (graphic) graphic->setEnabled(false);
  // Frees the area: a hold left over from before the disable would make OnPointerDown ignore the
  // next press.
  eventData.get().reset();
}

LevelSystem::CornController* TapArea::corn() const {
  return levelController ? levelController->Corn() : nullptr;
}

void TapArea::OnPointerDown(const Platform::PointerEventData* e) {
  if (held()) return;
  if (e) eventData.get() = *e;
  if (LevelSystem::CornController* c = corn()) c->Play();
}

void TapArea::OnPointerUp() {
  eventData.get().reset();
  if (LevelSystem::CornController* c = corn()) c->Stop();
}

void TapArea::CornAppearedHandler() {
  // A press still held when a cob appears plays it without a new tap.
  if (!held()) return;
  if (LevelSystem::CornController* c = corn()) c->Play();
}

Platform::Routine TapArea::WaitForUp() {
  Platform::Input& input = scene().service<Platform::Input>();
  do {
    co_await Platform::NextFrame{};
  } while (!input.primaryReleased());
  OnPointerUp();
}

}  // namespace Corn::UI
