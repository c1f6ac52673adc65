/*
 * Component side of a simulated body: setters and getters work on one of two stores, depending on
 * whether the body holds a slot in the physics world. With a slot, velocities live in the engine
 * body and changes to mass or flags are passed on through updateBody. Without one, the component's
 * own fields hold the values. Enabling fetches the scene's physics service and registers there;
 * disabling unregisters.
 */
#include "platform/physics/Rigidbody.hpp"

#include <cmath>
#include <string>

#include "platform/Assert.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/PhysicsWorldImpl.hpp"

namespace Platform {

using namespace PhysicsDetail;

namespace {
// Velocity access goes through settledBody because a kinematic body stepped without the engine has
// its velocity derived only on demand; reading the engine body directly could give a stale one.
btRigidBody* engineBody(PhysicsWorld::Impl& w, int slot) {
  return w.settledBody(slot);
}
}  // namespace

Rigidbody::~Rigidbody() {
  if (world_) world_->forgetBody(*this);
}

void Rigidbody::setMass(float mass) {
  // The negated comparison also rejects NaN, which mass <= 0 would let through. addForce divides
  // by the mass, so zero must never be stored.
  if (!(mass > 0) || !std::isfinite(mass)) {
    CORN_MISUSE("Rigidbody: mass must be positive and finite");
    Log::error("Rigidbody on '" + name() + "': mass must be positive; kept " +
               std::to_string(mass_));
    return;
  }
  mass_ = mass;
  if (world_ && slot_ >= 0) world_->impl_->updateBody(slot_);
}

void Rigidbody::setKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  if (world_ && slot_ >= 0) world_->impl_->updateBody(slot_);
}

void Rigidbody::setUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  if (world_ && slot_ >= 0) world_->impl_->updateBody(slot_);
}

Vector3 Rigidbody::velocity() const {
  if (world_ && slot_ >= 0) return toGlm(engineBody(*world_->impl_, slot_)->getLinearVelocity());
  return velocity_;
}

void Rigidbody::setVelocity(const Vector3& velocity) {
  if (world_ && slot_ >= 0) {
    if (kinematic_) return;
    btRigidBody* body = engineBody(*world_->impl_, slot_);
    body->setLinearVelocity(toBt(velocity));
    // Setting a velocity does not wake a sleeping engine body, and a sleeping one is not moved.
    body->activate(true);
    return;
  }
  velocity_ = velocity;
}

Vector3 Rigidbody::angularVelocity() const {
  if (world_ && slot_ >= 0) return toGlm(engineBody(*world_->impl_, slot_)->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& velocity) {
  if (world_ && slot_ >= 0) {
    if (kinematic_) return;
    btRigidBody* body = engineBody(*world_->impl_, slot_);
    body->setAngularVelocity(toBt(velocity));
    body->activate(true);
    return;
  }
  angularVelocity_ = velocity;
}

void Rigidbody::addForce(const Vector3& force, ForceMode mode) {
  if (kinematic_) return;
  if (!(world_ && slot_ >= 0)) {
    // Not simulated now: what acts at once still counts, what acts over a
    // step has no step to act over.
    if (mode == ForceMode::Impulse) velocity_ += force / mass_;
    if (mode == ForceMode::VelocityChange) velocity_ += force;
    return;
  }
  btRigidBody* body = engineBody(*world_->impl_, slot_);
  switch (mode) {
    case ForceMode::Force:
      body->applyCentralForce(toBt(force));
      break;
    case ForceMode::Acceleration:
      // The engine divides force by mass, so multiplying first cancels it: acceleration 3 at mass
      // 2 is force 6, and 6 / 2 gives 3.
      body->applyCentralForce(toBt(force * mass_));
      break;
    case ForceMode::Impulse:
      body->applyCentralImpulse(toBt(force));
      break;
    case ForceMode::VelocityChange:
      body->setLinearVelocity(body->getLinearVelocity() + toBt(force));
      break;
  }
  body->activate(true);
}

void Rigidbody::onEnable() {
  if (!world_) world_ = &scene().service<PhysicsWorld>();
  world_->addBody(*this);
}

void Rigidbody::onDisable() {
  if (world_) world_->removeBody(*this);
}

}  // namespace Platform
