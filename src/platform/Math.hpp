// The runtime's vector, rotation and colour types: glm's, with a left-handed,
// Y-up convention (+X right, +Y up, +Z forward). Euler angles are in degrees
// and apply about Z, then X, then Y.
#pragma once

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace Platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
// r, g, b, a in 0..1.
using Color = glm::vec4;

namespace Colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
}  // namespace Colors

// Rotation from Euler angles in degrees (Z first, then X, then Y).
Quaternion fromEuler(const Vector3& degrees);
// Euler angles in degrees, each in [0, 360), of a rotation.
Vector3 toEuler(const Quaternion& q);
// Rotation by `degrees` about `axis` (need not be unit length).
Quaternion angleAxis(float degrees, const Vector3& axis);

// angleAxis for a caller that turns by the same angle about the same axis
// frame after frame (a steady spin): the last answer is kept and given again
// while both inputs are the same bits.
class TurnMemo {
 public:
  const Quaternion& angleAxis(float degrees, const Vector3& axis);

 private:
  float degrees_ = 0;
  Vector3 axis_{0, 0, 0};
  Quaternion turn_{1, 0, 0, 0};
  bool known_ = false;
};

}  // namespace Platform
