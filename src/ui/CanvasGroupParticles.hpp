// CanvasGroupParticles: lets a particle effect on the interface follow the
// visibility of a UI group: it plays when the group goes from alpha 0 to
// visible, and stops and clears when the group goes back to exactly 0. Other
// alpha changes leave the particles as they are.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/ui/UIGroup.hpp"
#include "platform/ui/UIGroupChangeReceiver.hpp"

namespace Corn::UI {

class CanvasGroupParticles : public Platform::Component, public Platform::UIGroupChangeReceiver {
 public:
  Platform::Ref<Platform::ParticleSystem> particleSystem;
  Platform::Ref<Platform::UIGroup> group;
  // The group alpha seen last.
  Platform::RuntimeState<float> alpha{0.0f};

 protected:
  void onUIGroupChanged() override;

 private:
  void Recolor(float groupAlpha);
};

}  // namespace Corn::UI
