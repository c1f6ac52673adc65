/*
 * Checks curve and gradient evaluation at the keys, between them and outside their range, and with
 * no keys at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Curve.hpp"

using namespace Platform;

namespace {

TEST(AnimationCurve, HermiteBetweenKeysClampedOutside) {
  AnimationCurve linear = AnimationCurve::linear(0, 0, 2, 4);
  EXPECT_FLOAT_EQ(linear.evaluate(1), 2);
  EXPECT_FLOAT_EQ(linear.evaluate(-5), 0);
  EXPECT_FLOAT_EQ(linear.evaluate(9), 4);

  AnimationCurve ease = AnimationCurve::easeInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.evaluate(0.5f), 0.5f);
  EXPECT_NEAR(ease.evaluate(0.25f), 0.15625f, 1e-6);  // 3s^2 - 2s^3

  // The infinite tangent makes the segment hold its first value: 0.99 still reads 1, and the jump
  // to 3 comes exactly at the second key.
  AnimationCurve step({{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 3, 0, 0}});
  EXPECT_FLOAT_EQ(step.evaluate(0.99f), 1);
  EXPECT_FLOAT_EQ(step.evaluate(1), 3);

  EXPECT_FLOAT_EQ(AnimationCurve().evaluate(0.5f), 0);

  // A NaN time (a 0/0 progress) reads the first key rather than past the keys.
  EXPECT_FLOAT_EQ(linear.evaluate(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Gradient, BlendAndFixedModes) {
  Gradient g({{Color(1, 0, 0, 1), 0}, {Color(0, 0, 1, 1), 1}}, {{1, 0}, {0, 1}});
  Color mid = g.evaluate(0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  EXPECT_FLOAT_EQ(mid.b, 0.5f);
  EXPECT_FLOAT_EQ(mid.a, 0.5f);
  EXPECT_EQ(g.evaluate(-1), Color(1, 0, 0, 1));
  // Fixed mode does not blend: 0.5 lies between the keys at 0 and 1 and takes the later one, for
  // colour and alpha alike.
  g.mode = GradientMode::Fixed;
  EXPECT_EQ(g.evaluate(0.5f), Color(0, 0, 1, 0));
  EXPECT_EQ(Gradient().evaluate(0.3f), Colors::white);
}

}  // namespace
