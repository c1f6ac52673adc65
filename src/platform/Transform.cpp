/*
 * Works out world placement on demand by walking up the parents through the owning GameObject; no
 * world value is stored. Matrices compose through localMatrix, while rotation multiplies
 * quaternions on its own, so scale never enters it. World setters convert into the parent's space,
 * keep only local values and then touch, which stamps this transform from a counter shared by all
 * transforms. unchangedSince compares those stamps, so code that writes a local value must also
 * touch.
 */
#include "platform/Transform.hpp"

#include "platform/GameObject.hpp"

namespace Platform {

Transform::Transform(const Transform& other, GameObject& owner)
    : Object(other),
      owner_(&owner),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {
  // The stamp is not copied: the new transform takes a fresh count and so reads as changed since
  // any count noted earlier.
  touch();
}

// Moving a parent does not stamp its children, so the whole chain is checked: for a noted count of
// 7, a parent stamped 8 gives false even when this transform is stamped 3.
bool Transform::unchangedSince(uint64_t count) const {
  for (const Transform* t = this; t; t = t->parent()) {
    if (t->changedAt_ > count) return false;
  }
  return true;
}

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  owner_->setParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const {
  return static_cast<int>(owner_->children().size());
}

Transform* Transform::child(int index) const {
  const auto& c = owner_->children();
  if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
  return &c[static_cast<size_t>(index)]->transform();
}

Transform* Transform::find(std::string_view name) const {
  for (const auto& c : owner_->children()) {
    if (c->name == name) return &c->transform();
  }
  return nullptr;
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent()) {
    if (t == &ancestor) return true;
  }
  return false;
}

// Translation * rotation * scale: scaling the columns applies scale before rotation. With scale 2,
// no rotation and position x 5, local x 1 lands at 2 + 5 = 7.
Matrix4 Transform::localMatrix() const {
  Matrix4 m = glm::mat4_cast(localRotation_);
  m[0] *= localScale_.x;
  m[1] *= localScale_.y;
  m[2] *= localScale_.z;
  m[3] = Vector4(localPosition_, 1.0f);
  return m;
}

Matrix4 Transform::localToWorldMatrix() const {
  Matrix4 m = localMatrix();
  for (const Transform* p = parent(); p; p = p->parent()) m = p->localMatrix() * m;
  return m;
}

Matrix4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

// Goes through the inverse of the parent's world matrix, so no ancestor may have a zero scale.
void Transform::setPosition(const Vector3& world) {
  const Transform* p = parent();
  localPosition_ = p ? p->inverseTransformPoint(world) : world;
  touch();
}

Quaternion Transform::rotation() const {
  Quaternion r = localRotation_;
  for (const Transform* p = parent(); p; p = p->parent()) r = p->localRotation_ * r;
  return r;
}

void Transform::setRotation(const Quaternion& world) {
  const Transform* p = parent();
  // Solves parent * local = world for local; normalizing keeps rounding from building up over
  // repeated turns.
  localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
  touch();
}

void Transform::setPositionAndRotation(const Vector3& pos, const Quaternion& rot) {
  setPosition(pos);
  setRotation(rot);
}

namespace {
// Undoes the rotation, leaving scale (and any skew, ignored) on the diagonal.
Vector3 scaleOf(const Matrix4& world, const Quaternion& rotation) {
  glm::mat3 s = glm::mat3_cast(glm::inverse(rotation)) * glm::mat3(world);
  return {s[0][0], s[1][1], s[2][2]};
}
}  // namespace

Vector3 Transform::lossyScale() const {
  return scaleOf(localToWorldMatrix(), rotation());
}

void Transform::worldPlacement(const Vector3& local, Vector3& point, Quaternion& r,
                               Vector3& scale) const {
  const Matrix4 m = localToWorldMatrix();
  r = rotation();
  point = Vector3(m * Vector4(local, 1.0f));
  scale = scaleOf(m, r);
}

Vector3 Transform::transformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::inverseTransformPoint(const Vector3& world) const {
  return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}

Vector3 Transform::transformDirection(const Vector3& local) const {
  return rotation() * local;
}

Vector3 Transform::inverseTransformDirection(const Vector3& world) const {
  return glm::inverse(rotation()) * world;
}

Vector3 Transform::transformVector(const Vector3& local) const {
  // A w of 0 drops the translation, so only rotation and scale act.
  return Vector3(localToWorldMatrix() * Vector4(local, 0.0f));
}

void Transform::rotate(const Vector3& axis, float degrees, Space space) {
  if (space == Space::Self) {
    // Multiplied on the right, the turn is about the object's own axes; on the left, as below,
    // about the world's.
    setLocalRotation(localRotation_ * angleAxis(degrees, axis));
  } else {
    setRotation(angleAxis(degrees, axis) * rotation());
  }
}

void Transform::rotate(const Vector3& eulerDegrees, Space space) {
  Quaternion q = fromEuler(eulerDegrees);
  if (space == Space::Self) {
    setLocalRotation(localRotation_ * q);
  } else {
    setRotation(q * rotation());
  }
}

void Transform::translate(const Vector3& offset, Space space) {
  // transformDirection leaves scale out, so under scale 2 an offset of length 1 still moves 1
  // world unit.
  setPosition(position() + (space == Space::Self ? transformDirection(offset) : offset));
}

}  // namespace Platform
