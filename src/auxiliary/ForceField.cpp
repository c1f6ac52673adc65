/*
 * Replaces a body's horizontal motion with a fresh pull toward the centre on each contact.
 */
#include "auxiliary/ForceField.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"

void ForceField::pull(Platform::Collider& other) {
  Platform::Rigidbody* target = other.attachedRigidbody();
  if (!target) return;
  Platform::Transform& centre = *_transform ? **_transform : transform();
  Platform::Vector3 d = centre.position() - other.transform().position();
  Platform::Vector3 pullVector(d.x, 0.0f, d.z);
  // Cleared first so impulses do not pile up; offset 2, force 100 and step 0.02 give an impulse of
  // 4.
  target->setVelocity(Platform::Vector3(0.0f, target->velocity().y, 0.0f));
  target->addForce(pullVector * _force * time().fixedDeltaTime, Platform::ForceMode::Impulse);
}
