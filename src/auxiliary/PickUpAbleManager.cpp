/*
 * Polls the pointer once a frame and turns a press into a ray cast, whose hits are then asked one
 * by one for a pick.
 */
#include "auxiliary/PickUpAbleManager.hpp"

#include "auxiliary/IPickUpAbleItem.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Collider.hpp"

void PickUpAbleManager::update() {
  Platform::Input& input = scene().service<Platform::Input>();
  if (!input.primaryPressed() || !_camera) return;
  Platform::Ray ray = _camera->screenPointToRay(input.primaryPosition());
  scene().service<Platform::PhysicsWorld>().raycastAll(ray, *_hits, pickDistance,
                                                       Platform::LayerMask::of(pickLayer));
  for (const Platform::RaycastHit& hit : *_hits) {
    auto* item = hit.collider->gameObject().getComponent<IPickUpAbleItem>();
    // Reset for each hit, so a kind written by one item cannot carry over to the next.
    Temp type = Temp::None;
    if (item && item->CheckPicked(type)) OnIngredientClick.raise(type);
  }
}
