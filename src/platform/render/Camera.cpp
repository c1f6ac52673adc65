/*
 * Converts between screen pixels, camera space and world space. halfHeightScale() holds the
 * framing rule that the projection matrix and both point conversions share, so a change there
 * moves drawing and picking together. Enabling adds the camera to the scene's RenderRegistry,
 * disabling removes it, and main() asks that registry.
 */
#include "platform/render/Camera.hpp"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/device/Screen.hpp"
#include "platform/render/RenderRegistry.hpp"

namespace Platform {

namespace {
bool refuse(const Camera& c, const char* what, float value) {
  Log::error("Camera '" + c.gameObject().name + "': " + what + " " + std::to_string(value) +
             " refused");
  return false;
}
}  // namespace

bool Camera::setFieldOfView(float degrees) {
  // Written as a negated range so that NaN, which fails these comparisons, is refused too. The
  // setters below use the same form.
  if (!(degrees > 0.0f && degrees < 180.0f)) return refuse(*this, "field of view", degrees);
  fieldOfView_ = degrees;
  return true;
}

bool Camera::setOrthographicSize(float size) {
  if (!(size > 0.0f) || !std::isfinite(size)) return refuse(*this, "orthographic size", size);
  orthographicSize_ = size;
  return true;
}

bool Camera::setNearClipPlane(float distance) {
  // Each plane is checked against the other's current value, so moving both needs the right order:
  // from 0.3 and 1000 to 2000 and 5000, the far plane has to go first.
  if (!(distance > 0.0f && distance < far_)) return refuse(*this, "near clip plane", distance);
  near_ = distance;
  return true;
}

bool Camera::setFarClipPlane(float distance) {
  if (!(distance > near_) || !std::isfinite(distance)) {
    return refuse(*this, "far clip plane", distance);
  }
  far_ = distance;
  return true;
}

int Camera::pixelWidth() const {
  return Screen::width();
}
int Camera::pixelHeight() const {
  return Screen::height();
}
float Camera::aspect() const {
  return Screen::aspect();
}

Matrix4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  Matrix4 world = glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(world);
}

float Camera::halfHeightScale() const {
  float h = orthographic ? orthographicSize_ : std::tan(glm::radians(fieldOfView_) * 0.5f);
  const float a = aspect();
  // At 60 degrees h starts as 0.577. Keeping 1.6 on a screen of aspect 0.8 doubles it to 1.155,
  // and h times aspect stays 0.924, the half-width seen at 1.6.
  if (keepWidthBelowAspect > 0 && a > 0 && a < keepWidthBelowAspect) h *= keepWidthBelowAspect / a;
  return h;
}

Matrix4 Camera::projectionMatrix() const {
  const float h = halfHeightScale();
  if (orthographic) {
    float w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, near_, far_);
  }
  const bool widened = keepWidthBelowAspect > 0 && aspect() < keepWidthBelowAspect;
  // h is the tangent of the half angle, so atan recovers the widened angle: 1.155 gives about 98
  // degrees.
  const float fov = widened ? 2.0f * std::atan(h) : glm::radians(fieldOfView_);
  return glm::perspectiveLH_NO(fov, aspect(), near_, far_);
}

Vector3 Camera::cameraSpacePoint(const Vector3& screen) const {
  float ndcX = 2.0f * screen.x / static_cast<float>(pixelWidth()) - 1.0f;
  float ndcY = 2.0f * screen.y / static_cast<float>(pixelHeight()) - 1.0f;
  // On an 800 x 600 screen x = 600 gives ndcX 0.5; at depth 10 and 60 degrees halfH is 5.77, so
  // camera-space x is about 3.85.
  float halfH = orthographic ? halfHeightScale() : screen.z * halfHeightScale();
  return {ndcX * halfH * aspect(), ndcY * halfH, screen.z};
}

Vector3 Camera::screenToWorldPoint(const Vector3& screen) const {
  const Transform& t = transform();
  return t.position() + t.rotation() * cameraSpacePoint(screen);
}

Vector3 Camera::worldToScreenPoint(const Vector3& world) const {
  const Transform& t = transform();
  Vector3 c = glm::inverse(t.rotation()) * (world - t.position());
  float halfH = halfHeightScale();
  if (!orthographic) {
    // A point in the eye's own plane has no screen position; keep it finite.
    float depth = std::abs(c.z) > 1e-6f ? c.z : std::copysign(1e-6f, c.z);
    // Behind the camera depth is negative, which mirrors x and y about the screen centre, so
    // callers must check the returned z.
    halfH *= depth;
  }
  float ndcX = c.x / (halfH * aspect());
  float ndcY = c.y / halfH;
  return {(ndcX + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
          (ndcY + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), c.z};
}

Ray Camera::screenPointToRay(const Vector3& screen) const {
  Vector3 nearPoint = screenToWorldPoint({screen.x, screen.y, near_});
  if (orthographic) return Ray{nearPoint, transform().forward()};
  Vector3 towards = nearPoint - transform().position();
  float len = glm::length(towards);
  return Ray{nearPoint, len > 0.0f ? towards / len : transform().forward()};
}

Camera* Camera::main() {
  Scene* scene = Scene::current();
  if (!scene) return nullptr;
  auto* registry = scene->findService<RenderRegistry>();
  return registry ? registry->mainCamera() : nullptr;
}

void Camera::onEnable() {
  scene().service<RenderRegistry>().cameras_.push_back(this);
}

void Camera::onDisable() {
  RenderRegistry::remove(scene().service<RenderRegistry>().cameras_, this);
}

}  // namespace Platform
