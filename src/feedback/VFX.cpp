#include "feedback/VFX.hpp"

#include "platform/GameObject.hpp"

namespace QUOSK::Visual {

namespace {
// Assigning into the existing start colour reuses its key storage, so
// recolouring an effect with a gradient of the same shape allocates nothing.
void paint(const std::vector<Platform::Ref<Platform::ParticleSystem>>& systems,
           Platform::ParticleColorMode mode, const Platform::Gradient& gradient) {
  for (const auto& ps : systems) {
    if (!ps) continue;
    ps->main.startColor.mode = mode;
    ps->main.startColor.gradient = gradient;
  }
}
}  // namespace

void VFX::play() {
  gameObject().setActive(true);
  for (const auto& ps : PS) {
    if (ps) ps->play(true);
  }
}

void VFX::SetGradient(const Platform::Gradient& _color) {
  paint(paintable, Platform::ParticleColorMode::RandomColor, _color);
}

void VFX::SetColor(const Platform::Gradient& color) {
  paint(paintable, Platform::ParticleColorMode::Gradient, color);
}

void VFX::ResetVFX() {
  gameObject().setActive(false);
  inUse = false;
}

}  // namespace QUOSK::Visual
