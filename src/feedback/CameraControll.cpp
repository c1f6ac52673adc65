/*
 * Caches the camera's transform in start and keeps a handle to the latest shake, so that a new one
 * can finish it first.
 */
#include "feedback/CameraControll.hpp"

#include "platform/Scene.hpp"

void CameraControll::start() {
  _transform = &transform();
}

void CameraControll::ShakeCamera(int power) {
  Platform::Transform* camera = _transform.get().get();
  if (!camera) return;
  shake_->complete();
  auto strength = static_cast<float>(power);
  shake_ = scene().service<Platform::Tweens>().shakePosition(
      *camera, 0.3f, Platform::Vector3(strength), 10, 90.0f, false, false);
}
