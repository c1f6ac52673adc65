/*
 * Checks how transforms turn local values into world placement through their parents, and how they
 * report changes. The tests build small hierarchies in a scene, write local or world values and
 * compare the derived results with ones worked out by hand. Later tests cover the change counter
 * that lets a caller keep a derived placement, the refusal of parent cycles, and TurnMemo's match
 * with plain angleAxis.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/Log.hpp"
#include "platform/Scene.hpp"

using namespace Platform;

namespace {

// Compares each component within an absolute tolerance, since composed rotations leave rounding
// errors such as a tiny value where zero is expected.
void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, WorldPlacementComposesParentTranslationRotationAndScale) {
  Scene scene;
  GameObject* parent = scene.createObject("p");
  parent->transform().setLocalPosition({10, 0, 0});
  parent->transform().setLocalEulerAngles({0, 90, 0});
  parent->transform().setLocalScale({2, 2, 2});
  GameObject* child = scene.createObject("c", &parent->transform());
  // Scale applies first, then rotation, then translation: (0,0,1) doubles to (0,0,2), turns to
  // (2,0,0) and moves by (10,0,0) to (12,0,0).
  child->transform().setLocalPosition({0, 0, 1});
  // +Z forward turned 90 degrees about Y points along +X.
  expectNear(child->transform().position(), {12, 0, 0});
  expectNear(child->transform().lossyScale(), {2, 2, 2});
  expectNear(child->transform().forward(), {1, 0, 0});
  expectNear(child->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 0});
  // The same steps undone in reverse: (12,0,0) less (10,0,0) is (2,0,0), turned back to (0,0,2)
  // and halved to (0,0,1).
  expectNear(parent->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
  expectNear(parent->transform().transformDirection({0, 0, 1}), {1, 0, 0});
  // Neither call adds the parent's translation; a vector takes its scale and a direction does not,
  // hence length 2 here and 1 above.
  expectNear(parent->transform().transformVector({0, 0, 1}), {2, 0, 0});
}

TEST(Transform, ReparentingKeepsWorldPlacementUnlessAskedNot) {
  Scene scene;
  GameObject* parent = scene.createObject("p");
  parent->transform().setLocalPosition({0, 5, 0});
  parent->transform().setLocalEulerAngles({0, 0, 90});
  parent->transform().setLocalScale({2, 2, 2});
  GameObject* o = scene.createObject("o");
  o->transform().setLocalPosition({1, 1, 1});
  o->transform().setLocalEulerAngles({30, 0, 0});

  Quaternion before = o->transform().rotation();
  o->transform().setParent(&parent->transform());
  expectNear(o->transform().position(), {1, 1, 1});
  expectNear(o->transform().lossyScale(), {1, 1, 1});
  Quaternion after = o->transform().rotation();
  // A quaternion and its negation are the same rotation, so the sign of the dot product is
  // ignored.
  EXPECT_NEAR(std::abs(glm::dot(before, after)), 1.0f, 1e-5f);

  // The first setParent rewrote the local position to hold the world one: (1,1,1) less (0,5,0) is
  // (1,-4,1), turned back to (-4,-1,1) and halved to (-2,-0.5,0.5). With false, that local value
  // becomes the world position.
  o->transform().setParent(nullptr, false);
  EXPECT_NE(o->transform().position(), Vector3(1, 1, 1));  // local values kept instead
}

TEST(Transform, EulerAnglesRoundTripAndRotateAboutLocalAxis) {
  Scene scene;
  Transform& t = scene.createObject("o")->transform();
  t.setLocalEulerAngles({10, 20, 30});
  expectNear(t.localEulerAngles(), {10, 20, 30});
  t.setLocalEulerAngles({0, 0, 0});
  t.rotate({0, 1, 0}, 90);
  // The order and the axis space both show in the result: about world X instead, forward would
  // stay at (1,0,0), where the first turn left it.
  t.rotate({1, 0, 0}, 90);  // local X, which now points along world -Z
  expectNear(t.forward(), {0, -1, 0});
}

// What keeps a derived world placement relies on every write above an
// object showing, and on reads showing nothing.
TEST(Transform, ChangesAnywhereAboveShowInUnchangedSince) {
  Scene scene;
  GameObject* top = scene.createObject("top");
  GameObject* mid = scene.createObject("mid", &top->transform());
  GameObject* leaf = scene.createObject("leaf", &mid->transform());
  GameObject* other = scene.createObject("other");
  Transform& t = leaf->transform();
  struct Row {
    const char* what;
    std::function<void()> write;
  };
  // The rows run in order on one hierarchy and build on each other: the last one counts as a write
  // above leaf only because the row before it moved mid under other.
  const std::vector<Row> rows = {
      {"top's local position",
       [&] {
         top->transform().setLocalPosition({1, 0, 0});
       }},
      {"mid's local rotation",
       [&] {
         mid->transform().setLocalRotation({0, 1, 0, 0});
       }},
      {"mid's local scale",
       [&] {
         mid->transform().setLocalScale({2, 2, 2});
       }},
      {"top's Euler angles",
       [&] {
         top->transform().setLocalEulerAngles({0, 45, 0});
       }},
      {"leaf's world position",
       [&] {
         t.setPosition({3, 0, 0});
       }},
      {"mid's world rotation",
       [&] {
         mid->transform().setRotation({1, 0, 0, 0});
       }},
      {"top turned",
       [&] {
         top->transform().rotate({0, 1, 0}, 10.0f);
       }},
      {"leaf moved",
       [&] {
         t.translate({0, 1, 0});
       }},
      {"the same value again", [&] { t.setLocalPosition(t.localPosition()); }},
      {"mid under another parent", [&] { mid->transform().setParent(&other->transform()); }},
      {"the new parent moved",
       [&] {
         other->transform().setLocalPosition({0, 0, 7});
       }},
  };
  for (const Row& row : rows) {
    // The mark is taken before the reads, so a read that counted as a change would fail the first
    // check.
    const uint64_t mark = Transform::changeCount();
    (void)t.position();
    (void)t.localToWorldMatrix();
    (void)top->transform().rotation();
    EXPECT_TRUE(t.unchangedSince(mark)) << "reads before " << row.what;
    row.write();
    EXPECT_FALSE(t.unchangedSince(mark)) << row.what;
    // A mark taken after the write reads as unchanged again, so a caller can refresh its kept
    // value and carry on from there.
    EXPECT_TRUE(t.unchangedSince(Transform::changeCount())) << row.what;
  }
  // A write beside the chain is not one above it.
  const uint64_t mark = Transform::changeCount();
  scene.createObject("sibling", &mid->transform())->transform().setLocalPosition({1, 1, 1});
  EXPECT_TRUE(t.unchangedSince(mark));
}

TEST(Transform, RefusesToGoUnderItsOwnChild) {
  Scene scene;
  Log::Capture log;
  GameObject* a = scene.createObject("a");
  GameObject* b = scene.createObject("b", &a->transform());
  // Accepting this would make a and b each other's parent, and a walk up the chain would never
  // end.
  a->transform().setParent(&b->transform());
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(log.countContaining("setParent refused"), 1u);
}

TEST(TurnMemo, GivesAngleAxisBitsForEveryInputRepeatedOrNot) {
  struct Turn {
    float degrees;
    Vector3 axis;
  };
  // Neighbouring rows repeat an input or alter one part of it, down to the sign of a zero. Since
  // 0.0f == -0.0f, a memo comparing inputs with == would take those two for the same turn.
  const Turn turns[] = {
      {6.0f, {0, 0, 1}},  {6.0f, {0, 0, 1}},  {6.0f, {0, 0, 2}},   {0.0f, {0, 0, 2}},
      {-0.0f, {0, 0, 2}}, {-0.0f, {0, 0, 2}}, {6.0f, {0, 0, 1}},   {6.0f, {-0.0f, 0, 1}},
      {1e-3f, {1, 1, 0}}, {1e-3f, {1, 1, 0}}, {720.5f, {0, 0, 0}}, {720.5f, {0, 0, 0}},
  };
  TurnMemo memo;
  for (const Turn& t : turns) {
    const Quaternion expected = angleAxis(t.degrees, t.axis);
    const Quaternion& got = memo.angleAxis(t.degrees, t.axis);
    // Compares bytes because float equality would accept zeros of different sign and reject a NaN
    // matched with itself.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof expected), 0)
        << t.degrees << " about " << t.axis.x << " " << t.axis.y << " " << t.axis.z;
  }
}

}  // namespace
