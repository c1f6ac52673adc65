// A capsule-shaped collider: a cylinder with half-sphere caps along `axis`.
// `height` runs end to end, caps included; a height below twice the radius
// makes it a sphere. The radius follows the larger world scale of the two
// other axes, the height the scale of its own axis.
#pragma once

#include "platform/physics/Collider.hpp"

namespace Platform {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  float height() const { return height_; }
  Axis direction() const { return axis_; }
  // Negative values are refused (error line, the value is kept).
  void setRadius(float radius);
  void setHeight(float height);
  void setDirection(Axis axis);

  Shape shape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis axis_ = Axis::Y;
};

}  // namespace Platform
