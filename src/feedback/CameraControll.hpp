// CameraControll: the scene-wide camera component; the character's hit
// reaction shakes the camera through CameraControll::Instance()->ShakeCamera.
#pragma once

#include "framework/SceneSingleton.hpp"
#include "platform/Ref.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/Transform.hpp"
#include "platform/tween/Tweens.hpp"

class CameraControll : public SceneSingleton<CameraControll> {
 public:
  CameraControll() = default;

  // Shakes the camera's local position for 0.3 s, `power` units on every
  // axis (vibrato 10, randomness 90, no snapping, no fade-out). A shake still
  // running is first completed, so the camera always comes back to rest where
  // it stood instead of drifting by the part of the old shake the new one
  // would take as its centre. Does nothing before the camera's first frame.
  void ShakeCamera(int power);

 protected:
  // Caches the camera's own transform.
  void start() override;

 private:
  // A copy caches its own transform at its own first frame and owns no shake.
  Platform::RuntimeState<Platform::Ref<Platform::Transform>> _transform;
  Platform::RuntimeState<Platform::Tween> shake_;
};
