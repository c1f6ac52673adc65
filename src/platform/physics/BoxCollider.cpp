/*
 * Holds a box's extents and reports them as a Shape, announcing each accepted change through
 * shapeChanged.
 */
#include "platform/physics/BoxCollider.hpp"

#include "platform/Assert.hpp"
#include "platform/Log.hpp"

namespace Platform {

void BoxCollider::setSize(const Vector3& size) {
  // One negative axis refuses the whole vector: (2, -1, 3) changes nothing. Zero passes.
  if (size.x < 0 || size.y < 0 || size.z < 0) {
    CORN_MISUSE("BoxCollider: negative size");
    Log::error("BoxCollider on '" + name() + "': negative size refused");
    return;
  }
  size_ = size;
  shapeChanged();
}

Collider::Shape BoxCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::Box;
  s.size = size_;
  return s;
}

}  // namespace Platform
