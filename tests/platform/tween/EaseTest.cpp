/*
 * Checks the easing function in two ways: a sweep over all curves at and beyond both ends, and a
 * table of known values inside the range.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.hpp"

using namespace Platform;

TEST(Ease, EveryCurveRunsFromZeroToOneAndClampsOutside) {
  // The cast needs the enum's values to run from 0 to kEaseCount - 1 without gaps.
  for (int i = 0; i < kEaseCount; ++i) {
    auto e = static_cast<Ease>(i);
    EXPECT_FLOAT_EQ(evaluateEase(e, 0.0f), 0.0f) << i;
    EXPECT_FLOAT_EQ(evaluateEase(e, 1.0f), 1.0f) << i;
    EXPECT_FLOAT_EQ(evaluateEase(e, -0.5f), 0.0f) << i;
    EXPECT_FLOAT_EQ(evaluateEase(e, 1.5f), 1.0f) << i;
  }
}

TEST(Ease, KnownValuesInside) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // An InOut curve plays its In half up to 0.5 and its Out half after it: InOutCubic at 0.75 is 1
  // - (2 * 0.25)^3 / 2 = 0.9375. Back and elastic curves leave the range from 0 to 1 on the way,
  // so only the time may be clamped, not the result.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},          {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},     {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InQuad, 0.5f, 0.25f},           {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},         {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},    {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},       {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},       {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.75f, 0.984375f},  {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},       {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.1339746f},      {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InBack, 0.5f, -0.0876975f},     {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.0996818f}, {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InElastic, 0.5f, -0.015625f},   {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f},    {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.2f, 0.3025f},      {Ease::InOutBounce, 0.75f, 0.8828125f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5f)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
  }
}
