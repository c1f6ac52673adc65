// PeelObject: one peel. While PeelController peels, Grow advances its growth
// and shows it through the material float "_Grow"; once it is full the
// controller drops it: its body turns dynamic so physics takes it, and the
// Death routine destroys its object _timeBeforeDeath seconds of game time later.
//
// Growth is frame time × rate per call, kept in the peel even past 1: the
// call that passes 1 answers false and leaves "_Grow" at its last value, which
// is at most 1. Exactly 1 still counts as growing. A negative rate shrinks
// the peel and "_Grow" follows it down. Calls before the peel's first frame
// (when it takes its own material instance) grow it without showing it.
#pragma once

#include <memory>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"

class PeelObject : public Platform::Component {
 public:
  // Authored.
  Platform::Ref<Platform::Renderer> _renderer;
  Platform::Ref<Platform::Rigidbody> _rb;  // kinematic while the peel grows
  float _timeBeforeDeath = 3.0f;

  // Advances the growth; false once it is past full.
  bool Grow(float grow);
  // Lets the peel fall and schedules its destruction.
  void Drop();

  float grown() const { return _grow; }
  const std::shared_ptr<Platform::Material>& material() const { return *_material; }

 protected:
  void start() override;

 private:
  Platform::Routine Death();

  Platform::RuntimeState<std::shared_ptr<Platform::Material>> _material;
  Platform::RuntimeState<float> _grow{0.0f};
};
