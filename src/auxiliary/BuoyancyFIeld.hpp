// BuoyancyFIeld: a trigger volume that lifts the rigid bodies inside it with
// an upward acceleration that grows exponentially while anything stays in.
// It acts wherever content puts it on a trigger collider; nothing calls it.
//
// The growth exponent _time is shared by every body in the field: it grows by
// a third of the physics step on each enter and on each stay of each
// overlapping collider, and any exit drops it to 0.1 and cuts the leaving
// body's velocity to a third.
//
// A collider without a rigid body has nothing to lift: its contacts are
// ignored and leave _time alone. The lift stops growing once it would no
// longer be a finite number, so a body resting in the field for minutes
// never hands the physics engine an infinite acceleration.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/RuntimeState.hpp"

class BuoyancyFIeld : public Platform::Component {
 public:
  // Authored: the lift strength, added to the strength of the world's gravity.
  float _buoyancyForce = 0.0f;

  // The shared growth exponent (_time), for tools and tests.
  float growthExponent() const { return _time; }

 protected:
  void onTriggerEnter(Platform::Collider& other) override { lift(other); }
  void onTriggerStay(Platform::Collider& other) override { lift(other); }
  void onTriggerExit(Platform::Collider& other) override;

 private:
  void lift(Platform::Collider& other);

  Platform::RuntimeState<float> _time{1.5f};
  Platform::RuntimeState<Platform::Vector3> _buoyancyVector{Platform::Vector3(0, 1, 0)};
};
