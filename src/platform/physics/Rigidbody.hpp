// Rigidbody: makes its object, and every collider on it or below it, one body
// of the scene's PhysicsWorld. Game code sets its mass and kinematic flag,
// reads and writes its velocity and pushes it with addForce.
//
// A dynamic body is simulated: after each physics step its placement is
// written back to its transform (moving the transform yourself teleports it).
// A kinematic body is not simulated: it follows its transform, read before
// every step, pushes dynamic bodies out of its way, and reports the velocity
// of that motion. It ignores forces and velocity writes.
//
// The body's origin is its object's origin, which also serves as its centre
// of mass; its inertia comes from the bounds of its solid colliders (a body
// with none turns like a unit cube). It takes part while it is enabled on an
// active object; disabling it hands its colliders to the next body above, or
// makes them static. Values set while it is disabled apply when it is enabled;
// so do impulses and velocity changes added then, while forces and
// accelerations, which act over a step, are dropped.
#pragma once

#include <cstdint>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/RuntimeState.hpp"

namespace Platform {

class PhysicsWorld;

enum class ForceMode : uint8_t {
  Force,           // newtons, over the next step, divided by the mass
  Acceleration,    // units/s², over the next step, whatever the mass
  Impulse,         // newton-seconds, now, divided by the mass
  VelocityChange,  // units/s, now, whatever the mass
};

class Rigidbody : public Component {
 public:
  float mass() const { return mass_; }
  // Mass in kilograms; not positive is refused (error line, mass kept).
  void setMass(float mass);

  bool isKinematic() const { return kinematic_; }
  // A body made dynamic keeps the velocity its motion had.
  void setKinematic(bool kinematic);

  // Whether the world's gravity pulls this body (dynamic bodies only).
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);

  // Linear velocity in world units per second.
  Vector3 velocity() const;
  void setVelocity(const Vector3& velocity);
  // Angular velocity in radians per second about world axes.
  Vector3 angularVelocity() const;
  void setAngularVelocity(const Vector3& velocity);

  void addForce(const Vector3& force, ForceMode mode = ForceMode::Force);

  Rigidbody() = default;
  Rigidbody(const Rigidbody& other) = default;
  ~Rigidbody() override;

 protected:
  void onEnable() final;
  void onDisable() final;

 private:
  friend class PhysicsWorld;

  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  // Kept while the body is not in the world.
  // The body's motion and its place in the physics world start over in a copy.
  RuntimeState<Vector3> velocity_{Vector3{0, 0, 0}};
  RuntimeState<Vector3> angularVelocity_{Vector3{0, 0, 0}};
  RuntimeState<PhysicsWorld*> world_{nullptr};
  RuntimeState<int> slot_{-1};
};

}  // namespace Platform
