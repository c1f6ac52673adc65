/*
 * Checks where two emitters land on screen by projecting their world positions back through the
 * camera. The placer is switched off and on again for two screen sizes, so the positions must be
 * worked out afresh at each enable.
 */
#include <gtest/gtest.h>

#include "feedback/PlacingConfetti.hpp"
#include "platform/Scene.hpp"
#include "platform/device/Screen.hpp"

namespace {

using namespace Platform;
using QUOSK::Visual::PlacingConfetti;

class PlacingConfettiTest : public ::testing::Test {
 protected:
  // The screen size outlives the scene, so it is put back for later tests.
  void TearDown() override { Screen::resetSize(); }
};

// An orthographic camera at the origin looking along +Z: a world move
// sideways shifts the screen x by a whole number of pixels, one forward only
// deepens the point.
TEST_F(PlacingConfettiTest, PinsEmittersOutsideTheUpperCornersOnEveryEnable) {
  Scene scene;
  auto* cam = scene.createObject("camera")->addComponent<Camera>();
  cam->orthographic = true;
  cam->setOrthographicSize(5.0f);
  GameObject* placer = scene.createObject("confetti");
  // Kept inactive while the fields are filled in, so the first enable already sees the camera, the
  // emitters and the offset.
  placer->setActive(false);
  auto* confetti = placer->addComponent<PlacingConfetti>();
  confetti->camera = cam;
  confetti->left = scene.createObject("left");
  confetti->right = scene.createObject("right");
  confetti->offset = 0.5f;

  struct Case {
    int width, height;
    float leftY, rightY;
  };
  // At 1920 high, 10 world units give 192 pixels each, so the 0.5 offset puts the emitters at x
  // -96 and 1176. The expected heights equal height - height / 5 and height - height / 7 in whole
  // numbers: 1920 - 384 = 1536 and 1920 - 274 = 1646.
  for (Case c : {Case{1080, 1920, 1536, 1646}, Case{720, 1280, 1024, 1098}}) {
    Screen::setSize(c.width, c.height);
    placer->setActive(true);
    const float pixelsPerUnit = static_cast<float>(c.height) / 10.0f;
    const float depth = cam->nearClipPlane() + 5.0f;
    Vector3 l = cam->worldToScreenPoint(confetti->left->transform().position());
    Vector3 r = cam->worldToScreenPoint(confetti->right->transform().position());
    EXPECT_NEAR(l.x, -0.5f * pixelsPerUnit, 1e-2f) << c.height;
    EXPECT_NEAR(l.y, c.leftY, 1e-2f) << c.height;
    EXPECT_NEAR(l.z, depth, 1e-4f) << c.height;
    EXPECT_NEAR(r.x, c.width + 0.5f * pixelsPerUnit, 1e-2f) << c.height;
    EXPECT_NEAR(r.y, c.rightY, 1e-2f) << c.height;
    EXPECT_NEAR(r.z, depth, 1e-4f) << c.height;
    placer->setActive(false);
  }
}

}  // namespace
