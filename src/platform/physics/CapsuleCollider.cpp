/*
 * Holds a capsule's dimensions and axis and reports them as a Shape, announcing each accepted
 * change through shapeChanged.
 */
#include "platform/physics/CapsuleCollider.hpp"

#include "platform/Assert.hpp"
#include "platform/Log.hpp"

namespace Platform {

void CapsuleCollider::setRadius(float radius) {
  // Negating >= also refuses NaN, which a plain `radius < 0` would let through.
  if (!(radius >= 0)) {
    CORN_MISUSE("CapsuleCollider: negative radius");
    Log::error("CapsuleCollider on '" + name() + "': negative radius refused");
    return;
  }
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  if (!(height >= 0)) {
    CORN_MISUSE("CapsuleCollider: negative height");
    Log::error("CapsuleCollider on '" + name() + "': negative height refused");
    return;
  }
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(Axis axis) {
  axis_ = axis;
  shapeChanged();
}

Collider::Shape CapsuleCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::Capsule;
  s.radius = radius_;
  // The setters never compare height with radius, so radius 2 with height 1 is passed on as it
  // stands.
  s.height = height_;
  s.axis = axis_;
  return s;
}

}  // namespace Platform
