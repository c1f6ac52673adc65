// Ray casts against the colliders of the world.
#include <algorithm>
#include <cmath>

#include "platform/Assert.hpp"
#include "platform/Log.hpp"
#include "platform/physics/PhysicsWorldImpl.hpp"

namespace Platform {

using namespace PhysicsDetail;

namespace {

// Collects every collider the engine reports along the ray; the layer and the
// trigger flag are per collider, so the filtering is done here, per child.
struct CollectHits : btCollisionWorld::RayResultCallback {
  CollectHits(const PhysicsWorld::Impl& w, std::vector<RaycastHit>& out, uint32_t mask,
              bool triggers, const btVector3& from, const btVector3& to, float length)
      : world(w),
        hits(out),
        layerMask(mask),
        hitTriggers(triggers),
        from(from),
        to(to),
        length(length) {}

  // The base class would compare filter groups and masks here. Accepting every proxy leaves the
  // choice to addSingleResult, which also drops a parked group because its member list is empty.
  bool needsCollision(btBroadphaseProxy*) const override { return true; }

  // Goes from the engine's object to its group by user index, then by child index to the member,
  // whose value is the collider's slot. Each rejected hit returns the unchanged fraction, so the
  // ray is never shortened.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int g = r.m_collisionObject->getUserIndex();
    if (g < 0 || static_cast<size_t>(g) >= world.groups.size()) return m_closestHitFraction;
    const Group& group = world.groups[static_cast<size_t>(g)];
    // For a compound the engine reports the child index as the triangle index, and children and
    // members share their numbering.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    // A part that left may still be a child of its body's triggers.
    if (child < 0 || static_cast<size_t>(child) >= group.members.size() ||
        group.members[static_cast<size_t>(child)] < 0) {
      return m_closestHitFraction;
    }
    Collider* c =
        world.colliders[static_cast<size_t>(group.members[static_cast<size_t>(child)])].collider;
    if (!c || !(layerMask & LayerMask::of(c->gameObject().layer))) return m_closestHitFraction;
    if (c->isTrigger() && !hitTriggers) return m_closestHitFraction;
    // The engine may give the normal in the object's own space; only the rotation is applied,
    // since a normal has no position.
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
    RaycastHit hit;
    hit.collider = c;
    hit.point = toGlm(from.lerp(to, r.m_hitFraction));
    hit.normal = toGlm(normal.fuzzyZero() ? normal : normal.normalized());
    // The fraction runs from 0 to 1 along the segment: 0.25 of a 40 long ray is a distance of 10.
    hit.distance = r.m_hitFraction * length;
    hits.push_back(hit);
    m_collisionObject = r.m_collisionObject;
    // Keep the fraction: every collider along the ray is wanted, not the nearest.
    return m_closestHitFraction;
  }

  const PhysicsWorld::Impl& world;
  std::vector<RaycastHit>& hits;
  uint32_t layerMask;
  bool hitTriggers;
  btVector3 from;
  btVector3 to;
  float length;
};

}  // namespace

size_t PhysicsWorld::raycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance,
                                uint32_t layerMask, bool hitTriggers) {
  hits.clear();
  float length = glm::length(ray.direction);
  // Written as a negated comparison so that a NaN length fails too.
  if (!(length > 1e-12f) || !std::isfinite(length) || !std::isfinite(ray.origin.x) ||
      !std::isfinite(ray.origin.y) || !std::isfinite(ray.origin.z)) {
    CORN_MISUSE("PhysicsWorld: ray cast without a usable origin or direction");
    Log::error("PhysicsWorld: ray cast with no usable origin or direction; no hits");
    return 0;
  }
  // Also turns away a NaN distance.
  if (!(maxDistance > 0)) return 0;
  maxDistance = std::min(maxDistance, kMaxRayDistance);
  Impl& w = *impl_;
  // Pending colliders must join their groups before sync places those, and the boxes must follow
  // the placements, because the ray test finds its candidates by box.
  w.flushPending();
  w.sync();
  w.world->updateAabbs();
  // With a unit direction maxDistance is in world units: direction (0, 0, 2) and distance 5 end 5
  // away, not 10.
  Vector3 dir = ray.direction / length;
  btVector3 from = PhysicsDetail::toBt(ray.origin);
  btVector3 to = PhysicsDetail::toBt(ray.origin + dir * maxDistance);
  CollectHits collect(w, hits, layerMask, hitTriggers, from, to, maxDistance);
  w.world->rayTest(from, to, collect);
  // Hits arrive in tree order; equal distances fall back to the collider's registration order, so
  // the result is repeatable.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->order_ < b.collider->order_;
  });
  return hits.size();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Ray& ray, float maxDistance,
                                                 uint32_t layerMask, bool hitTriggers) {
  std::vector<RaycastHit> hits;
  raycastAll(ray, hits, maxDistance, layerMask, hitTriggers);
  return hits;
}

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           bool hitTriggers) {
  // The world's own buffer keeps its capacity between calls, which spares an allocation per cast.
  std::vector<RaycastHit>& scratch = impl_->rayScratch;
  // On a miss the caller's hit is left untouched.
  if (raycastAll(ray, scratch, maxDistance, layerMask, hitTriggers) == 0) return false;
  hit = scratch.front();
  scratch.clear();
  return true;
}

}  // namespace Platform
