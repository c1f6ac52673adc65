#include "platform/Math.hpp"

#include <cstring>
#include <glm/gtx/euler_angles.hpp>

namespace Platform {

namespace {
float wrapDegrees(float d) {
  // fmod gives back d itself, bit for bit, inside one turn: the common case
  // (every angle read off a rotation) skips the library call.
  float w = d > -360.0f && d < 360.0f ? d : std::fmod(d, 360.0f);
  if (w < 0) w += 360.0f;
  if (w >= 360.0f) w -= 360.0f;
  return w;
}
}  // namespace

Quaternion fromEuler(const Vector3& degrees) {
  Vector3 r = glm::radians(degrees);
  return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

Vector3 toEuler(const Quaternion& q) {
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

const Quaternion& TurnMemo::angleAxis(float degrees, const Vector3& axis) {
  if (!known_ || std::memcmp(&degrees, &degrees_, sizeof degrees) != 0 ||
      std::memcmp(&axis, &axis_, sizeof axis) != 0) {
    turn_ = Platform::angleAxis(degrees, axis);
    degrees_ = degrees;
    axis_ = axis;
    known_ = true;
  }
  return turn_;
}

Quaternion angleAxis(float degrees, const Vector3& axis) {
  float len = glm::length(axis);
  if (len <= 0.0f) return Quaternion(1, 0, 0, 0);
  return glm::angleAxis(glm::radians(degrees), axis / len);
}

}  // namespace Platform
