// PhysicsWorld: the scene's physics, a runtime service made on first use
// (scene.service<PhysicsWorld>(), which colliders and bodies do themselves).
// It steps the simulation in every physics tick, delivers trigger contacts and
// answers ray casts. Game code never sees the engine underneath.
//
// One physics step (the scene calls it after the components' fixedUpdate):
//   1. colliders and bodies enabled since the last step join the world;
//   2. kinematic bodies and static colliders are placed from their transforms;
//      a dynamic body whose transform was moved by hand is teleported there;
//   3. one simulation step of exactly the fixed step;
//   4. dynamic bodies write their new placement back to their transforms;
//   5. trigger contacts are found and delivered (below).
//
// Trigger contacts
//   A contact is a pair of overlapping colliders, at least one a trigger, on
//   different bodies (parts of one body never touch each other); layers do
//   not filter contacts, only ray casts. After every step each pair gets
//   exactly one call: onTriggerEnter in the first step it overlaps,
//   onTriggerStay in every later step while it still does, and onTriggerExit
//   in the first step it no longer does. The call goes to the
//   components of both colliders' objects, with the other collider as the
//   argument: first to the object of the collider registered earlier.
//   Only components that are enabled, awake, on an active object and not being
//   destroyed receive it; the collider components themselves ignore it.
//   Order, the same for the same inputs: first the exits of contacts ended by a
//   disabled collider since the last step, then one call per pair in order of
//   the pair's colliders' registration, then the exits of contacts ended during
//   that delivery.
//   Handlers may enable, disable and destroy colliders and bodies: a contact
//   that a handler ended gets no further enter or stay, only its exit.
//   Nothing is delivered from inside the engine's own step.
//
// Ray casts
//   Against every enabled collider (triggers too, unless asked not to) whose
//   object's layer is in the mask, up to a distance; colliders are placed from
//   their transforms first, so a ray sees what was moved this frame. A ray
//   that starts inside a collider does not hit it. Distances beyond
//   kMaxRayDistance are cut to it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.hpp"
#include "platform/Ray.hpp"
#include "platform/Scene.hpp"
#include "platform/SceneSystem.hpp"

namespace Platform {

class Collider;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;
};

namespace LayerMask {
inline constexpr uint32_t All = 0xffffffffu;
inline constexpr uint32_t of(int layer) {
  return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}
}  // namespace LayerMask

class PhysicsWorld : public SceneService, public SceneSystem {
 public:
  static constexpr float kMaxRayDistance = 100000.0f;

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Pulls every dynamic body that uses gravity. (0, -9.81, 0) to begin with.
  const Vector3& gravity() const { return gravity_; }
  void setGravity(const Vector3& gravity);

  void physicsStep(float fixedDeltaTime) override;

  // The nearest collider on the ray within maxDistance, if any.
  bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kMaxRayDistance,
               uint32_t layerMask = LayerMask::All, bool hitTriggers = true);
  // Every collider the ray crosses within maxDistance, nearest first, into
  // `hits` (cleared first); returns how many.
  size_t raycastAll(const Ray& ray, std::vector<RaycastHit>& hits,
                    float maxDistance = kMaxRayDistance, uint32_t layerMask = LayerMask::All,
                    bool hitTriggers = true);
  std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kMaxRayDistance,
                                     uint32_t layerMask = LayerMask::All, bool hitTriggers = true);

  // Contacts that hold after the latest step (entered and not yet exited).
  size_t contactCount() const;

  // Makes room for this many colliders and simultaneous contacts, so that
  // reaching them allocates nothing in a step.
  void reserve(size_t colliders, size_t contacts);

  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;

  // Collider side.
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void refreshCollider(Collider& c);
  void colliderDying(Collider& c);
  void forgetCollider(Collider& c);
  Rigidbody* bodyOf(const Collider& c);
  // Body side.
  void addBody(Rigidbody& b);
  void removeBody(Rigidbody& b);
  void forgetBody(Rigidbody& b);

  Scene& scene_;
  Vector3 gravity_{0, -9.81f, 0};
  std::unique_ptr<Impl> impl_;
};

}  // namespace Platform
