// PeelController: the scene-wide entry point of peeling. A caller that keeps
// peeling calls Peel(rate) once a frame; the current peel grows by rate ×
// frame time, and when it is full it is dropped and a fresh copy of the
// template takes its place (growing from the next call). StopPeeling drops
// the current peel, if any. Nothing in the game calls it.
//
// A controller without a template makes no peel: each attempt writes one
// error line and Peel does nothing further.
#pragma once

#include "auxiliary/PeelObject.hpp"
#include "framework/SceneSingleton.hpp"
#include "platform/Ref.hpp"
#include "platform/RuntimeState.hpp"

class PeelController : public SceneSingleton<PeelController> {
 public:
  // Authored: copied, at its own position and rotation and with no parent,
  // for every new peel.
  Platform::Ref<PeelObject> _peelTemplate;

  void StartPeeling();
  void Peel(float grow);
  void StopPeeling();

  // The peel growing now, or null.
  PeelObject* current() const { return _curPeel.get().get(); }

 private:
  Platform::RuntimeState<Platform::Ref<PeelObject>> _curPeel;
};
