/*
 * Steps a camera through its shake in fixed 0.02 s frames and measures how far it strays from a
 * resting position. The fixture seeds the random generator and sets that position before a test
 * body runs, so the offsets repeat from run to run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "feedback/CameraControll.hpp"
#include "platform/HeadlessDriver.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"

using namespace Platform;

namespace {

class CameraShake : public ::testing::Test {
 protected:
  Scene scene;
  HeadlessDriver driver{scene, 0.02f};
  GameObject* camera = scene.createObject("camera");
  CameraControll* control = camera->addComponent<CameraControll>();
  const Vector3 rest{0, 1, -10};

  void SetUp() override {
    Random::seed(3);
    camera->transform().setLocalPosition(rest);
  }
  Vector3 offset() const { return camera->transform().localPosition() - rest; }
};

TEST_F(CameraShake, ShakesWithinPowerOnEveryAxisForAThirdOfASecondThenRests) {
  control->ShakeCamera(1);  // before the camera's first frame: nothing
  driver.step();
  EXPECT_EQ(offset(), Vector3(0));
  EXPECT_EQ(CameraControll::Instance(), control);

  CameraControll::Instance()->ShakeCamera(2);
  float largest = 0;
  // Fifteen frames of 0.02 s make 0.3 s; the step after them must find the camera back at rest.
  for (int frame = 0; frame < 15; ++frame) {
    driver.step();
    Vector3 o = offset();
    for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(o[axis]), 2.0f + 1e-4f);
    largest = std::max(largest, glm::length(o));
  }
  // Guards against a shake so faint that the upper bound alone would pass.
  EXPECT_GT(largest, 1.0f);
  driver.step();  // 0.3 s played
  EXPECT_EQ(offset(), Vector3(0));
}

// A second hit while the first shake runs must not leave the camera off its
// resting place.
TEST_F(CameraShake, ShakeOverARunningShakeStillEndsAtRest) {
  driver.step();
  control->ShakeCamera(1);
  driver.step(5);
  ASSERT_NE(offset(), Vector3(0));
  control->ShakeCamera(1);
  // 20 frames are 0.4 s, longer than the 0.3 s shake, so the second one has ended too.
  driver.step(20);
  EXPECT_EQ(offset(), Vector3(0));
}

}  // namespace
