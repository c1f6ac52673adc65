/*
 * Answers whether two placed convex shapes overlap, cheapest test first. Two spheres are settled
 * by their centre distance; a sphere and a box, in either order, try a closed form, and an Unsure
 * verdict falls through to the GJK distance along with all other pairings. No state is kept
 * between calls, so an answer depends only on the shapes and transforms passed in.
 */
#include "platform/physics/ShapeOverlap.hpp"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "platform/physics/PhysicsWorldImpl.hpp"

namespace Platform::PhysicsDetail {

namespace {

// GJK stops within 1e-4 of the distance it measures; a sphere's centre
// farther than this share of the threshold from it is decided without GJK.
constexpr btScalar kSureShare = btScalar(1) / 256;

using Verdict = SphereBoxVerdict;

}  // namespace

// GJK measures the sphere's centre against the box's core (inside its margin)
// and compares with radius plus margin: the same distance, in closed form.
SphereBoxVerdict sphereAgainstBox(const btVector3& centre, btScalar radius, const btBoxShape& b,
                                  const btTransform& tb) {
  // In the box's own frame its faces line up with the axes, so each axis can be handled alone.
  // invXform undoes only rotation and translation, so tb must carry no scale.
  const btVector3 local = tb.invXform(centre);
  const btVector3& half = b.getImplicitShapeDimensions();
  // How far the centre lies beyond the core on each axis, 0 where it is within. With half extents
  // (1, 1, 1), a centre at (4, -5, 0) gives (3, 4, 0), a distance of 5.
  const btVector3 outside(std::max(btFabs(local.x()) - half.x(), btScalar(0)),
                          std::max(btFabs(local.y()) - half.y(), btScalar(0)),
                          std::max(btFabs(local.z()) - half.z(), btScalar(0)));
  const btScalar distance = outside.length();
  const btScalar reach = radius + b.getMargin();
  // With a reach of 5.12 the hair is 0.02: below 5.10 is Overlap, above 5.14 is Apart, and between
  // them GJK decides.
  const btScalar hair = kSureShare * reach;
  if (distance < reach - hair) return Verdict::Overlap;
  if (distance > reach + hair) return Verdict::Apart;
  return Verdict::Unsure;
}

namespace {

Verdict sphereShapeAgainstBox(const btSphereShape& s, const btTransform& ts, const btBoxShape& b,
                              const btTransform& tb) {
  return sphereAgainstBox(ts.getOrigin(), s.getRadius(), b, tb);
}

}  // namespace

bool overlapsByDistance(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                        const btTransform& tb) {
  btVector3 guess = tb.getOrigin() - ta.getOrigin();
  // GJK needs a direction to start from, and coincident origins give none, so the x axis stands
  // in.
  if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
  btGjkEpaSolver2::sResults results;
  if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, results)) {
    // The distance is between cores without margins, so both margins are added back. A sphere's
    // core is its centre and its margin is its radius.
    return results.distance <= a.getMargin() + b.getMargin();
  }
  // Distance also returns false when GJK fails; only penetrating cores count as overlap.
  return results.status == btGjkEpaSolver2::sResults::Penetrating;
}

bool overlaps(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
              const btTransform& tb) {
  const int kindA = a.getShapeType();
  const int kindB = b.getShapeType();
  if (kindA == SPHERE_SHAPE_PROXYTYPE && kindB == SPHERE_SHAPE_PROXYTYPE) {
    btScalar r = static_cast<const btSphereShape&>(a).getRadius() +
                 static_cast<const btSphereShape&>(b).getRadius();
    // Comparing squares avoids a root. Touching counts: radii 1 and 2 with centres 3 apart give 9
    // <= 9.
    return (ta.getOrigin() - tb.getOrigin()).length2() <= r * r;
  }
  Verdict v = Verdict::Unsure;
  if (kindA == SPHERE_SHAPE_PROXYTYPE && kindB == BOX_SHAPE_PROXYTYPE) {
    v = sphereShapeAgainstBox(static_cast<const btSphereShape&>(a), ta,
                              static_cast<const btBoxShape&>(b), tb);
  } else if (kindA == BOX_SHAPE_PROXYTYPE && kindB == SPHERE_SHAPE_PROXYTYPE) {
    v = sphereShapeAgainstBox(static_cast<const btSphereShape&>(b), tb,
                              static_cast<const btBoxShape&>(a), ta);
  }
  if (v == Verdict::Unsure) return overlapsByDistance(a, ta, b, tb);
  return v == Verdict::Overlap;
}

OverlapAnswers sphereAgainstBoxAnswers(float radius, const Vector3& centre, const Vector3& half,
                                       float margin, const Vector3& position,
                                       const Quaternion& rotation) {
  const btSphereShape sphere(radius);
  btBoxShape box(toBt(half));
  // setMargin keeps the outer size and shrinks the core, so `half` includes the margin.
  box.setMargin(margin);
  const btTransform ts(btQuaternion::getIdentity(), toBt(centre));
  const btTransform tb = toBtTransform(position, rotation);
  return {overlaps(sphere, ts, box, tb), overlapsByDistance(sphere, ts, box, tb)};
}

}  // namespace Platform::PhysicsDetail
