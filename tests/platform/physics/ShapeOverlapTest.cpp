// The closed-form sphere-against-box test must give GJK's answer for every
// placement, near the threshold included, or a recorded run would replay
// differently: these cases compare the two over boxes turned and placed at
// random and over sweeps across a face, an edge and a corner.
#include "platform/physics/ShapeOverlap.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using Platform::Quaternion;
using Platform::Vector3;
using Platform::PhysicsDetail::sphereAgainstBoxAnswers;

struct OverlapCase {
  float radius;
  Vector3 centre;
  Vector3 half;
  float margin;
  Vector3 position;
  Quaternion rotation;
};

// Whether the closed form overlaps, having checked that GJK agrees.
bool agreedOverlap(const OverlapCase& c) {
  const auto answers =
      sphereAgainstBoxAnswers(c.radius, c.centre, c.half, c.margin, c.position, c.rotation);
  EXPECT_EQ(answers.closedForm, answers.distance)
      << "sphere " << c.radius << " at " << c.centre.x << ", " << c.centre.y << ", " << c.centre.z;
  return answers.closedForm;
}

TEST(ShapeOverlapTest, SphereAgainstBoxAgreesWithGjkOverRandomPlacements) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1, 1);
  std::uniform_real_distribution<float> size(0.02f, 1.0f);
  int overlapping = 0;
  for (int i = 0; i < 20000; ++i) {
    OverlapCase c;
    c.half = Vector3(size(random), size(random), size(random));
    c.margin = std::min(0.04f, 0.1f * std::min({c.half.x, c.half.y, c.half.z}));
    c.radius = 0.5f * size(random);
    c.rotation =
        glm::normalize(Quaternion(unit(random) + 1.5f, unit(random), unit(random), unit(random)));
    c.position = Vector3(unit(random), unit(random), unit(random));
    const float spread = glm::length(c.half) + c.radius + c.margin;
    c.centre = c.position + spread * Vector3(unit(random), unit(random), unit(random));
    overlapping += agreedOverlap(c) ? 1 : 0;
    if (HasFailure()) return;
  }
  // Both answers are well represented.
  EXPECT_GT(overlapping, 2000);
  EXPECT_LT(overlapping, 18000);
}

TEST(ShapeOverlapTest, SphereAgainstBoxAgreesWithGjkAcrossTheThreshold) {
  const Vector3 half(0.3f, 0.05f, 0.2f);
  const float margin = 0.005f;
  const float radius = 0.04f;
  const float reach = radius + margin;
  const Vector3 core = half - Vector3(margin);
  const Quaternion rotation = glm::angleAxis(0.7f, glm::normalize(Vector3(1, 2, 3)));
  const Vector3 position(0.5f, -0.2f, 0.1f);
  // Outward from a face, an edge and a corner of the box's core.
  const struct {
    Vector3 from, out;
  } sides[] = {
      {Vector3(0, core.y, 0), Vector3(0, 1, 0)},
      {Vector3(core.x, core.y, 0), glm::normalize(Vector3(1, 1, 0))},
      {Vector3(-core.x, core.y, core.z), glm::normalize(Vector3(-1, 1, 1))},
  };
  for (const auto& side : sides) {
    for (int k = -400; k <= 400; ++k) {
      const float distance = reach * (1 + static_cast<float>(k) / 10000);
      const Vector3 centre = position + rotation * (side.from + distance * side.out);
      const bool overlap = agreedOverlap({radius, centre, half, margin, position, rotation});
      if (k <= -100) {
        EXPECT_TRUE(overlap) << k;
      } else if (k >= 100) {
        EXPECT_FALSE(overlap) << k;
      }
      if (HasFailure()) return;
    }
  }
}

TEST(ShapeOverlapTest, SphereCentreInsideTheBoxOverlaps) {
  for (const Vector3& at : {Vector3(0, 0, 0), Vector3(0.45f, 0, 0), Vector3(0.3f, -0.3f, 0.3f)}) {
    EXPECT_TRUE(
        agreedOverlap({0.1f, at, Vector3(0.5f), 0.04f, Vector3(0), Quaternion(1, 0, 0, 0)}));
  }
}

}  // namespace
