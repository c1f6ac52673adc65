// One pooled particle effect: a whole scene object with this component on its
// root. The effect pool (VFXController) hands it out, recolours it and takes
// it back; the effect itself only starts its systems and switches itself off.
#pragma once

#include <vector>

#include "feedback/VFXtypes.hpp"
#include "platform/Component.hpp"
#include "platform/Curve.hpp"
#include "platform/Ref.hpp"
#include "platform/particles/ParticleSystem.hpp"

namespace QUOSK::Visual {

class VFX : public Platform::Component {
 public:
  VFXtypes::VFXTypes type = VFXtypes::VFXTypes::hair;
  // True from the moment the pool hands the effect out until it is returned.
  bool inUse = false;
  // Seconds the effect stays out before the pool returns it.
  float duration = 1.0f;
  // Started by play(), in this order, each with its child systems.
  std::vector<Platform::Ref<Platform::ParticleSystem>> PS;
  // Systems whose start colour follows the pool's gradient.
  std::vector<Platform::Ref<Platform::ParticleSystem>> paintable;

  // Activates the effect's object, then plays every system of PS.
  void play();
  // Each new particle of a paintable system takes a random colour of `_color`.
  void SetGradient(const Platform::Gradient& _color);
  // Paintable systems run through `color` over their playback.
  void SetColor(const Platform::Gradient& color);
  // Deactivates the effect's object and marks it idle.
  void ResetVFX();
};

}  // namespace QUOSK::Visual
