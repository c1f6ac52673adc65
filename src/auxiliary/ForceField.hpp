// ForceField: a trigger volume that pulls the rigid bodies inside it
// horizontally toward its centre: on every enter and stay it cancels the
// body's horizontal velocity, keeps its vertical one, and pushes it with an
// impulse of (horizontal offset to the centre) × _force × physics step. It
// acts wherever content puts it on a trigger collider; nothing calls it.
//
// Contacts may arrive before the field's first frame (physics runs first in
// a frame); the field then measures from its own transform all the same.
// A collider without a rigid body has nothing to pull and is ignored.
#pragma once

#include "platform/Component.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/Transform.hpp"

class ForceField : public Platform::Component {
 public:
  // Authored: the pull per unit of horizontal distance.
  float _force = 0.0f;

 protected:
  void start() override { _transform = &transform(); }
  void onTriggerEnter(Platform::Collider& other) override { pull(other); }
  void onTriggerStay(Platform::Collider& other) override { pull(other); }

 private:
  void pull(Platform::Collider& other);

  // Its own transform, which lives exactly as long as the component.
  Platform::RuntimeState<Platform::Transform*> _transform{nullptr};
};
