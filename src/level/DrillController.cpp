#include "level/DrillController.hpp"

#include "level/CornController.hpp"
#include "level/LevelController.hpp"
#include "platform/GameObject.hpp"
#include "platform/Transform.hpp"

namespace Corn::LevelSystem {

DrillController::DrillController(const DrillController& other)
    : Component(other),
      offset(other.offset),
      bitAndChuck(other.bitAndChuck),
      rotationAxis(other.rotationAxis) {}

DrillController::~DrillController() = default;

Platform::Transform* DrillController::Transform() const {
  return transform_.get();
}

void DrillController::awake() {
  gameObject().setActive(false);
  transform_ = &transform();
}

void DrillController::Init(LevelController* owner) {
  levelController = owner;
  if (!owner) return;
  owner->onCornSpawned.subscribe(this, &DrillController::CornSpawnedHandler);
  owner->onLevelComplete.subscribe(this, &DrillController::LevelCompleteHandleer);
}

void DrillController::Release() {
  LevelController* owner = levelController.get();
  if (!owner) return;
  owner->onCornSpawned.unsubscribe(this, &DrillController::CornSpawnedHandler);
  owner->onLevelComplete.unsubscribe(this, &DrillController::LevelCompleteHandleer);
}

void DrillController::CornSpawnedHandler(CornController* cob) {
  if (cob) transform().setPosition(cob->transform().position() + offset);
  gameObject().setActive(true);
  cornController = cob;
}

void DrillController::fixedUpdate() {
  CornController* cob = cornController.get();
  if (!cob) return;
  transform().setPosition(cob->transform().position() + offset);
  if (Platform::Transform* bit = bitAndChuck.get()) {
    bit->rotate(rotationAxis, cob->RotationAngle(), Platform::Space::Self);
  }
}

void DrillController::LevelCompleteHandleer(int, bool) {
  gameObject().setActive(false);
}

void DrillController::onDestroy() {
  Release();
}

}  // namespace Corn::LevelSystem
