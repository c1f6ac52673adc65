// Whether two convex engine shapes placed in one frame overlap: the exact
// test the trigger contact search runs on every pair of children whose boxes
// meet. Used by the physics sources only (and their tests).
//
// Spheres against spheres are compared directly. A sphere against a box
// (a seed against a tooth, nearly every test of a frame) is decided by the
// distance from the sphere's centre to the box's core whenever that distance
// is clearly on one side of the threshold; a centre within a hair of it, and
// every other pair, goes through the engine's GJK distance, as all pairs once
// did. The hair is far wider than GJK's own error, so the shortcut gives the
// same answer GJK gives and a recorded run replays unchanged.
#pragma once

#include "platform/Math.hpp"

class btBoxShape;
class btConvexShape;
class btTransform;
class btVector3;

namespace Platform::PhysicsDetail {

bool overlaps(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
              const btTransform& tb);

// What the closed form alone tells of a sphere of `radius` at `centre`
// against a box placed at `tb` (in the same frame): Apart or Overlap only
// where overlaps gives that answer for the same sphere and box, Unsure where
// it would ask GJK.
enum class SphereBoxVerdict : unsigned char { Apart, Overlap, Unsure };
SphereBoxVerdict sphereAgainstBox(const btVector3& centre, float radius, const btBoxShape& box,
                                  const btTransform& tb);

// The answer through GJK alone, whatever the shapes.
bool overlapsByDistance(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                        const btTransform& tb);

// Both answers for a sphere of `radius` at `centre` against a box of half
// extents `half` and margin `margin` centred at `position`, turned by
// `rotation`: for the tests, which see no engine types.
struct OverlapAnswers {
  bool closedForm;
  bool distance;
};
OverlapAnswers sphereAgainstBoxAnswers(float radius, const Vector3& centre, const Vector3& half,
                                       float margin, const Vector3& position,
                                       const Quaternion& rotation);

}  // namespace Platform::PhysicsDetail
