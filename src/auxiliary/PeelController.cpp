/*
 * Keeps a current peel that Peel creates on demand, and lets go of it through its own Drop when it
 * is full or peeling stops.
 */
#include "auxiliary/PeelController.hpp"

#include "platform/Log.hpp"

void PeelController::StartPeeling() {
  if (!_peelTemplate) {
    Platform::Log::error("PeelController: no peel template to copy");
    _curPeel = nullptr;
    return;
  }
  _curPeel = scene().instantiate(*_peelTemplate.get());
}

void PeelController::Peel(float grow) {
  if (!*_curPeel) StartPeeling();
  // Still null when there was no template to copy.
  if (!*_curPeel) return;
  if ((*_curPeel)->Grow(grow)) return;
  (*_curPeel)->Drop();
  _curPeel = nullptr;
  StartPeeling();
}

void PeelController::StopPeeling() {
  if (*_curPeel) (*_curPeel)->Drop();
  _curPeel = nullptr;
}
