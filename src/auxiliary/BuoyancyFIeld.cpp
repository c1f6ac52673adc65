/*
 * Pushes bodies up by exp(_time) times the force less gravity's y, as an acceleration, so mass
 * plays no part.
 */
#include "auxiliary/BuoyancyFIeld.hpp"

#include <cmath>

#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"

void BuoyancyFIeld::lift(Platform::Collider& other) {
  Platform::Rigidbody* target = other.attachedRigidbody();
  if (!target) return;
  float gravityY = scene().service<Platform::PhysicsWorld>().gravity().y;
  auto liftAt = [&](float exponent) {
    // Downward gravity is negative, so subtracting adds it: force 2, gravity -10 and exponent 0
    // give 12.
    return std::abs(std::exp(exponent)) * (_buoyancyForce - gravityY);
  };
  float grown = _time + time().fixedDeltaTime / 3.0f;
  // Keeps the last exponent whose lift was finite.
  if (std::isfinite(liftAt(grown))) _time = grown;
  float strength = liftAt(_time);
  target->addForce(*_buoyancyVector * strength, Platform::ForceMode::Acceleration);
}

void BuoyancyFIeld::onTriggerExit(Platform::Collider& other) {
  Platform::Rigidbody* target = other.attachedRigidbody();
  if (!target) return;
  _time = 0.1f;
  target->setVelocity(target->velocity() / 3.0f);
}
