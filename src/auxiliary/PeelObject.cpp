/*
 * Grows a peel through its material until it passes full, then hands it to physics and destroys it
 * after a delay.
 */
#include "auxiliary/PeelObject.hpp"

#include "platform/Scene.hpp"

void PeelObject::start() {
  if (_renderer) _material = _renderer->material();
}

bool PeelObject::Grow(float grow) {
  _grow = _grow + time().deltaTime * grow;
  // At 0.9, a rate of 2 over a 0.1 s frame reaches 1.1 and answers false.
  if (_grow > 1.0f) return false;
  if (*_material) (*_material)->setFloat("_Grow", _grow);
  return true;
}

void PeelObject::Drop() {
  if (_rb) _rb->setKinematic(false);
  startRoutine(Death());
}

Platform::Routine PeelObject::Death() {
  co_await Platform::WaitSeconds{_timeBeforeDeath};
  Platform::destroy(&gameObject());
}
