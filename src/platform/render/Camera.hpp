// A view into the scene: perspective or orthographic projection along the
// camera object's +Z (left-handed, +Y up), over the whole screen (Screen.hpp).
// Game code maps between screen pixels and the world with it; the renderer
// reads its matrices.
//
// Screen points are in pixels with the origin at the bottom-left corner; their
// z is a depth: the distance in world units in front of the camera, measured
// along its forward axis (not along the ray). The camera's scale is ignored.
//
// Setters refuse values that would make the projection meaningless (a field
// of view outside (0, 180) degrees, a non-positive size, a near plane at or
// behind the eye or not in front of the far plane) with an error line and keep
// the previous value.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ray.hpp"

namespace Platform {

class Camera : public Component {
 public:
  bool orthographic = false;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  // Drawing order among cameras: lower first.
  int depth = 0;

  // Vertical field of view in degrees (perspective), as authored.
  float fieldOfView() const { return fieldOfView_; }
  bool setFieldOfView(float degrees);
  // On a screen narrower than this width over height, the view widens so the
  // horizontal extent seen at this aspect is kept: a tall phone sees the same
  // width as the shape the scene was framed for, and more above and below,
  // instead of losing the sides. 0 keeps the vertical field of view (or
  // orthographic size) whatever the shape.
  float keepWidthBelowAspect = 0;
  // The vertical half-extent per unit of depth (perspective) or in world
  // units (orthographic) on the current screen, after the widening above.
  float halfHeightScale() const;
  // Half the view's height in world units (orthographic).
  float orthographicSize() const { return orthographicSize_; }
  bool setOrthographicSize(float size);
  float nearClipPlane() const { return near_; }
  float farClipPlane() const { return far_; }
  bool setNearClipPlane(float distance);
  bool setFarClipPlane(float distance);

  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height of the screen.
  float aspect() const;

  // World to camera space (camera space: +X right, +Y up, +Z forward).
  Matrix4 worldToCameraMatrix() const;
  // Camera space to clip space, depth -1 (near) to 1 (far), as OpenGL takes it.
  Matrix4 projectionMatrix() const;

  Vector3 screenToWorldPoint(const Vector3& screen) const;
  // x, y in pixels and z the depth in front of the camera (negative behind it).
  Vector3 worldToScreenPoint(const Vector3& world) const;
  // From the near plane through the screen point (its z is ignored); an
  // orthographic ray runs along the camera's forward axis.
  Ray screenPointToRay(const Vector3& screen) const;
  Ray screenPointToRay(const Vector2& screen) const { return screenPointToRay(Vector3(screen, 0)); }

  // The first enabled camera tagged "MainCamera" in the current scene, or null.
  static Camera* main();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  // The camera-space point under a screen point at a depth.
  Vector3 cameraSpacePoint(const Vector3& screen) const;

  float fieldOfView_ = 60.0f;
  float orthographicSize_ = 5.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
};

}  // namespace Platform
