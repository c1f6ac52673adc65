#include <gtest/gtest.h>

#include <cstring>

#include "platform/Log.hpp"
#include "platform/Scene.hpp"

using namespace Platform;

namespace {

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
  child->transform().setLocalPosition({0, 0, 1});
  // +Z forward turned 90 degrees about Y points along +X.
  expectNear(child->transform().position(), {12, 0, 0});
  expectNear(child->transform().lossyScale(), {2, 2, 2});
  expectNear(child->transform().forward(), {1, 0, 0});
  expectNear(child->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 0});
  expectNear(parent->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
  expectNear(parent->transform().transformDirection({0, 0, 1}), {1, 0, 0});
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
  EXPECT_NEAR(std::abs(glm::dot(before, after)), 1.0f, 1e-5f);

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
  t.rotate({1, 0, 0}, 90);  // local X, which now points along world -Z
  expectNear(t.forward(), {0, -1, 0});
}

TEST(Transform, RefusesToGoUnderItsOwnChild) {
  Scene scene;
  Log::Capture log;
  GameObject* a = scene.createObject("a");
  GameObject* b = scene.createObject("b", &a->transform());
  a->transform().setParent(&b->transform());
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(log.countContaining("setParent refused"), 1u);
}

TEST(TurnMemo, GivesAngleAxisBitsForEveryInputRepeatedOrNot) {
  struct Turn {
    float degrees;
    Vector3 axis;
  };
  const Turn turns[] = {
      {6.0f, {0, 0, 1}},  {6.0f, {0, 0, 1}},  {6.0f, {0, 0, 2}},   {0.0f, {0, 0, 2}},
      {-0.0f, {0, 0, 2}}, {-0.0f, {0, 0, 2}}, {6.0f, {0, 0, 1}},   {6.0f, {-0.0f, 0, 1}},
      {1e-3f, {1, 1, 0}}, {1e-3f, {1, 1, 0}}, {720.5f, {0, 0, 0}}, {720.5f, {0, 0, 0}},
  };
  TurnMemo memo;
  for (const Turn& t : turns) {
    const Quaternion expected = angleAxis(t.degrees, t.axis);
    const Quaternion& got = memo.angleAxis(t.degrees, t.axis);
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof expected), 0)
        << t.degrees << " about " << t.axis.x << " " << t.axis.y << " " << t.axis.z;
  }
}

}  // namespace
