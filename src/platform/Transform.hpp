// Placement of a scene object: local position, rotation and scale relative to
// the parent, and the world placement derived from them. Every scene object
// has exactly one; it lives and dies with the object.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Math.hpp"
#include "platform/Object.hpp"

namespace Platform {

class GameObject;

enum class Space { Self, World };

class Transform : public Object {
 public:
  GameObject& gameObject() const { return *owner_; }

  // Parent transform, or null at the top of a tree.
  Transform* parent() const;
  // Moves the object under `parent` (null: the top of its scene or template
  // tree). worldPositionStays keeps the world placement, otherwise the local
  // values are kept. Refused (logged) while the tree it would join or leave is
  // being activated or deactivated, and for a parent inside this object.
  void setParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* child(int index) const;
  // First direct child with this name, or null.
  Transform* find(std::string_view name) const;
  bool isChildOf(const Transform& ancestor) const;

  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    touch();
  }
  void setLocalRotation(const Quaternion& r) {
    localRotation_ = glm::normalize(r);
    touch();
  }
  void setLocalScale(const Vector3& s) {
    localScale_ = s;
    touch();
  }
  Vector3 localEulerAngles() const { return toEuler(localRotation_); }
  void setLocalEulerAngles(const Vector3& degrees) {
    localRotation_ = fromEuler(degrees);
    touch();
  }

  // A count that moves on with every change of any transform's local values
  // or parent. A reader that keeps something derived from a world placement
  // notes the count when it derives it; unchangedSince(count) then says, with
  // a walk up the parents and no arithmetic, whether it still holds. Any write
  // counts, even of the same values.
  static uint64_t changeCount() { return changes_; }
  bool unchangedSince(uint64_t count) const;

  Vector3 position() const;
  void setPosition(const Vector3& world);
  Quaternion rotation() const;
  void setRotation(const Quaternion& world);
  Vector3 eulerAngles() const { return toEuler(rotation()); }
  void setEulerAngles(const Vector3& degrees) { setRotation(fromEuler(degrees)); }
  // World scale, read off the world matrix (exact without skewed parents).
  Vector3 lossyScale() const;
  // transformPoint(local), rotation() and lossyScale() together, from one walk
  // up the parents instead of three.
  void worldPlacement(const Vector3& local, Vector3& point, Quaternion& rotation,
                      Vector3& scale) const;
  void setPositionAndRotation(const Vector3& p, const Quaternion& r);

  Matrix4 localMatrix() const;
  Matrix4 localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;

  Vector3 transformPoint(const Vector3& local) const;
  Vector3 inverseTransformPoint(const Vector3& world) const;
  // Directions ignore scale; vectors follow it.
  Vector3 transformDirection(const Vector3& local) const;
  Vector3 inverseTransformDirection(const Vector3& world) const;
  Vector3 transformVector(const Vector3& local) const;

  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

  // Turns by `degrees` about `axis`, the axis read in local space (Self) or world space.
  void rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  // Turns by Euler angles (Z, X, Y order), read in local space (Self) or world space.
  void rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void translate(const Vector3& offset, Space space = Space::Self);

 private:
  friend class GameObject;
  explicit Transform(GameObject& owner) : owner_(&owner) { touch(); }
  Transform(const Transform& other, GameObject& owner);

  void touch() { changedAt_ = ++changes_; }

  static inline uint64_t changes_ = 0;

  GameObject* owner_;
  uint64_t changedAt_ = 0;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
};

}  // namespace Platform
