// A box-shaped collider: `size` is its full extent along the object's local
// axes, before the object's world scale.
#pragma once

#include "platform/physics/Collider.hpp"

namespace Platform {

class BoxCollider : public Collider {
 public:
  const Vector3& size() const { return size_; }
  // Negative extents are refused (error line, the size is kept).
  void setSize(const Vector3& size);

  Shape shape() const override;

 private:
  Vector3 size_{1, 1, 1};
};

}  // namespace Platform
