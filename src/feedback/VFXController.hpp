// The effect pool: shows a particle effect of a given type at a world
// position for that effect's duration, reusing an idle copy of the type when
// there is one and copying the type's template under the pool's holder when
// every copy is out. Every effect is recoloured from the current gradient
// before it is shown. The scene wires it up; the pool only grows and never
// destroys its effects.
//
// The effects already under the holder at the first frame seed the pool; only
// those active then are taken in (and switched off), so content can park
// inactive effects there that the pool never shows.
//
// Each shown effect is returned by a routine of this component `duration`
// seconds of scaled time later (a duration of 0 or less: the next frame). A
// routine ends with its component, so when the pool is disabled every effect
// still out is returned at once rather than left showing and unusable.
#pragma once

#include <vector>

#include "feedback/VFX.hpp"
#include "feedback/VFXtypes.hpp"
#include "platform/Component.hpp"
#include "platform/Curve.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/Transform.hpp"

namespace QUOSK::Visual {

class VFXController : public Platform::Component {
 public:
  // Where idle effects wait.
  static constexpr Platform::Vector3 restPosition{0, 0, 10};

  // Parent of every pooled effect.
  Platform::Ref<Platform::Transform> VFXPullHolder;
  // Templates, by type; the first template of a type wins.
  std::vector<Platform::Ref<VFX>> VFXs;
  Platform::Gradient DefaultGradient;

  // The pool, in the order effects joined it.
  std::vector<Platform::Ref<VFX>> vfxPull;
  Platform::Gradient currentGradient;

  // Makes `gradient` current and recolours every pooled effect, in pool order.
  void SetColor(const Platform::Gradient& gradient);
  // The same with a gradient of this one colour at full alpha.
  void SetColor(const Platform::Color& color);
  // Shows one effect of `type` at `_position`, or nothing (with an error
  // line) when there is neither an idle copy nor a template of the type.
  void SetVFX(const Platform::Vector3& _position, VFXtypes::VFXTypes type);
  // Adds a new, inactive copy of the type's template to the pool; null (with
  // an error line) when no template has the type.
  VFX* createVFXPool(VFXtypes::VFXTypes type);
  // Moves the effect to the rest position and marks it idle.
  void vfxReset(VFX& vfx);

 protected:
  void start() override;
  void onDisable() override;

 private:
  void show(VFX& vfx, const Platform::Vector3& position);
  Platform::Routine active(Platform::Ref<VFX> vfx);
};

}  // namespace QUOSK::Visual
