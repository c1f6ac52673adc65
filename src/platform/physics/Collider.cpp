/*
 * Ties a collider's life to its PhysicsWorld. The first enable stores the world and each enable
 * registers the collider; changes then ask for a re-read, and disabling withdraws it. Before that,
 * setters only store values.
 */
#include "platform/physics/Collider.hpp"

#include "platform/Scene.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace Platform {

Collider::~Collider() {
  // The pointer outlasts a disable, so a collider switched off earlier is still forgotten before
  // its memory goes.
  if (world_) world_->forgetCollider(*this);
}

void Collider::setTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  shapeChanged();
}

void Collider::setCenter(const Vector3& center) {
  center_ = center;
  shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  PhysicsWorld* world = world_ ? *world_ : scene().findService<PhysicsWorld>();
  return world ? world->bodyOf(*this) : nullptr;
}

void Collider::refresh() {
  shapeChanged();
}

void Collider::shapeChanged() {
  if (world_) world_->refreshCollider(*this);
}

void Collider::onEnable() {
  if (!world_) world_ = &scene().service<PhysicsWorld>();
  world_->addCollider(*this);
}

void Collider::onDisable() {
  if (!world_) return;
  // A component's pending destruction includes its object's and ancestors'.
  const bool going = destroyPending();
  world_->removeCollider(*this, !going);
  // Comes after the removal, while the collider is still intact.
  if (going) world_->colliderDying(*this);
}

void Collider::onDestroy() {
  if (world_ && destroyPending()) world_->colliderDying(*this);
}

}  // namespace Platform
