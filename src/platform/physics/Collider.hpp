// Collider: the base of the shapes that take part in physics (BoxCollider,
// SphereCollider, CapsuleCollider). Game code reads it in trigger handlers
// (its object's tag and layer, its transform, its body) and switches it on and
// off; the scene's PhysicsWorld owns the engine side.
//
// Which body a collider belongs to
//   The nearest enabled Rigidbody on its own object or above it. Colliders of
//   one body are parts of that one body: they move with it and never touch
//   each other. A collider with no body above it is static; it still follows
//   its transform, read before every physics step.
//
// Placement
//   centre and size are in the object's local space and follow its world
//   scale. A part of a body keeps the placement relative to its body (and the
//   scale) it had when it joined it: when it was enabled, when its body was
//   enabled, or when its shape last changed. Moving a part relative to its
//   body (or reparenting it under another body) takes effect on refresh().
//   This is what lets a body carry thousands of parts at no cost per step.
//
// Contacts (see PhysicsWorld.hpp for when and to whom they are delivered)
//   Disabling a collider (its enabled flag, or its object going inactive)
//   takes it out of the world at once: its contacts end, their exits are
//   delivered after the next physics step, and it takes no new ones. Enabling
//   it again while it overlaps something delivers a new enter. A collider that
//   is destroyed keeps touching until the frame ends (it is intact until
//   then); when it goes, the surviving side of each of its contacts gets the
//   exit, and its own destroyed components get nothing.
#pragma once

#include <cstdint>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/RuntimeState.hpp"

namespace Platform {

class PhysicsWorld;
class Rigidbody;

enum class Axis : uint8_t { X = 0, Y = 1, Z = 2 };

class Collider : public Component {
 public:
  // A trigger reports contacts and pushes nothing; a solid collider is what
  // dynamic bodies collide with. Changing it while enabled re-reads the collider
  // (contacts that still hold continue).
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);

  // Centre of the shape in the object's local space.
  const Vector3& center() const { return center_; }
  void setCenter(const Vector3& center);

  // The body this collider is a part of, or null when it is static.
  Rigidbody* attachedRigidbody() const;

  // Re-reads the collider's placement relative to its body, its scale and its
  // body (see Placement above). Cheap; does nothing while disabled.
  void refresh();

  // What a shape is, in the collider's own units before scaling.
  struct Shape {
    enum class Kind : uint8_t { Box, Sphere, Capsule } kind = Kind::Box;
    Vector3 size{1, 1, 1};  // box: full extents
    float radius = 0.5f;    // sphere, capsule
    float height = 2.0f;    // capsule: end to end, caps included
    Axis axis = Axis::Y;    // capsule: the axis of its height
  };
  virtual Shape shape() const = 0;

 protected:
  Collider() = default;
  Collider(const Collider& other) = default;
  ~Collider() override;

  // Called by the shapes' setters.
  void shapeChanged();

  void onEnable() final;
  void onDisable() final;
  void onDestroy() final;

 private:
  friend class PhysicsWorld;

  Vector3 center_{0, 0, 0};
  bool trigger_ = false;
  // Engine side, owned by the world. Not copied.
  // Where the physics world keeps the shape; a copy is not in a world yet.
  RuntimeState<PhysicsWorld*> world_{nullptr};
  RuntimeState<int> slot_{-1};
  // A static collider switched off keeps its engine group here, out of every
  // contact, so that switching it on again builds nothing (-1: none kept).
  RuntimeState<int> parked_{-1};
  uint32_t order_ = 0;  // registration order: fixes the order of contacts
};

}  // namespace Platform
