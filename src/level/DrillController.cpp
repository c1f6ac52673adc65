/*
 * Moves and spins the drill from what the current cob reports. Init connects it to the level
 * controller, whose spawn event stores the cob that fixedUpdate then reads on every physics tick.
 * Release drops those connections, and onDestroy runs it as well.
 */
#include "level/DrillController.hpp"

#include "level/CornController.hpp"
#include "level/LevelController.hpp"
#include "platform/GameObject.hpp"
#include "platform/Transform.hpp"

namespace Corn::LevelSystem {

DrillController::DrillController(const DrillController&) = default;

DrillController::~DrillController() = default;

Platform::Transform* DrillController::Transform() const {
  return transform_.get().get();
}

void DrillController::awake() {
  gameObject().setActive(false);
  transform_ = &transform();
}

void DrillController::Init(LevelController* owner) {
  levelController = owner;
  if (!owner) return;
  _subscriptions += owner->onCornSpawned.connect(this, &DrillController::CornSpawnedHandler);
  _subscriptions += owner->onLevelComplete.connect(this, &DrillController::LevelCompleteHandleer);
}

void DrillController::Release() {
  _subscriptions.reset();
}

void DrillController::CornSpawnedHandler(CornController* cob) {
  // The drill is placed before it is shown, so it does not appear for a moment where the last cob
  // left it.
  if (cob) transform().setPosition(cob->transform().position() + offset);
  gameObject().setActive(true);
  cornController = cob;
}

void DrillController::fixedUpdate() {
  CornController* cob = cornController.get().get();
  // Before the first cob, or once the cob is destroyed, the drill stays where it is and stops
  // turning.
  if (!cob) return;
  transform().setPosition(cob->transform().position() + offset);
  if (Platform::Transform* bit = bitAndChuck.get()) {
    // Transform::rotate in its own space, with the turn of a steady spin kept.
    bit->setLocalRotation(bit->localRotation() *
                          turn_->angleAxis(cob->RotationAngle(), rotationAxis));
  }
}

void DrillController::LevelCompleteHandleer(int, bool) {
  gameObject().setActive(false);
}

void DrillController::onDestroy() {
  Release();
}

}  // namespace Corn::LevelSystem
