/*
 * Starts or stops a particle system when the alpha of a watched group leaves or reaches zero.
 */
#include "ui/CanvasGroupParticles.hpp"

namespace Corn::UI {

void CanvasGroupParticles::onUIGroupChanged() {
  if (!group) return;
  const float a = group->alpha();
  if (a == alpha) return;
  // Recolor compares the new alpha with the stored one, so the field must be updated after it.
  Recolor(a);
  alpha = a;
}

void CanvasGroupParticles::Recolor(float groupAlpha) {
  if (!particleSystem) return;
  if (groupAlpha == 0 && alpha > 0) {
    particleSystem->stop(true, Platform::ParticleSystemStopBehavior::StopEmittingAndClear);
  } else if (groupAlpha > 0 && alpha == 0) {
    particleSystem->play(true);
  }
}

}  // namespace Corn::UI
