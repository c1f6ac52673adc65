/*
 * Checks the camera's mapping between screen points and world points in both projections, and that
 * its matrices put the same point at the same pixel. A screen point holds pixels in x and y and
 * the depth in front of the camera in z. The fixture sets a 1080 by 1920 screen before each test
 * and resets it afterwards, because the size is global and decides the camera's aspect. Further
 * tests cover refused settings, the choice of the main camera and framing on screens of other
 * shapes.
 */
#include <gtest/gtest.h>

#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/device/Screen.hpp"
#include "platform/render/Camera.hpp"

namespace {

using namespace Platform;

void expectNear(const Vector3& a, const Vector3& b, float eps, const char* what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::setSize(1080, 1920); }
  void TearDown() override { Screen::resetSize(); }

  // Each call adds another camera to the fixture's scene. Those of earlier loop passes stay there,
  // so a test has to work through the pointer it gets back.
  Camera* makeCamera(bool orthographic, const Vector3& position, const Vector3& euler) {
    GameObject* go = scene.createObject("camera");
    go->transform().setPosition(position);
    go->transform().setEulerAngles(euler);
    auto* cam = go->addComponent<Camera>();
    cam->orthographic = orthographic;
    return cam;
  }

  Scene scene;
};

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
  struct Case {
    bool orthographic;
    Vector3 position;
    Vector3 euler;
  };
  const Case cases[] = {
      {false, {0, 0, 0}, {0, 0, 0}},
      {false, {3, -2, 7}, {20, 45, 10}},
      {true, {0, 0, 0}, {0, 0, 0}},
      {true, {-4, 1, 2}, {-30, 200, 0}},
  };
  const Vector3 screens[] = {{540, 960, 10}, {0, 0, 0.3f}, {1080, 1920, 50}, {200, 1700, 3}};
  for (const Case& c : cases) {
    Camera* cam = makeCamera(c.orthographic, c.position, c.euler);
    for (const Vector3& s : screens) {
      Vector3 world = cam->screenToWorldPoint(s);
      // The tolerance grows with depth: it is 0.002 up to a depth of 1 and reaches 0.1 at the
      // depth of 50.
      expectNear(cam->worldToScreenPoint(world), s, 2e-3f * std::max(1.0f, s.z), "round trip");
      // The renderer's matrices put the point at the same pixel.
      Vector4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * Vector4(world, 1);
      // Dividing by w gives coordinates from -1 to 1 across the screen. Adding 1 and scaling by
      // half the screen size turns them into pixels, so 0 becomes 540 across and 960 up.
      Vector3 ndc = Vector3(clip) / clip.w;
      EXPECT_NEAR((ndc.x + 1) * 540, s.x, 0.05f);
      EXPECT_NEAR((ndc.y + 1) * 960, s.y, 0.05f);
    }
  }
}

TEST_F(CameraTest, PerspectivePointsSpreadWithDepthOrthographicOnesDoNot) {
  Camera* cam = makeCamera(false, {1, 2, 3}, {0, 90, 0});  // looks along world +X
  cam->setFieldOfView(90);
  expectNear(cam->screenToWorldPoint({540, 960, 4}), {5, 2, 3}, 1e-4f, "centre");
  // Top edge at depth 4 with a 90 degree vertical view: 4 above the axis.
  expectNear(cam->screenToWorldPoint({540, 1920, 4}), {5, 6, 3}, 1e-4f, "top");
  // Left edge: aspect 1080/1920 of the height; the camera's right is world -Z.
  expectNear(cam->screenToWorldPoint({0, 960, 4}), {5, 2, 3 + 4 * 0.5625f}, 1e-4f, "left");

  Camera* ortho = makeCamera(true, {0, 0, 0}, {0, 0, 0});
  // The size is half the height of the view. With 2, the top right corner lies at y = 2 and x = 2
  // * 1080 / 1920 = 1.125, at either depth.
  ortho->setOrthographicSize(2);
  expectNear(ortho->screenToWorldPoint({1080, 1920, 1}), {1.125f, 2, 1}, 1e-5f, "ortho near");
  expectNear(ortho->screenToWorldPoint({1080, 1920, 9}), {1.125f, 2, 9}, 1e-5f, "ortho far");
}

TEST_F(CameraTest, ScreenRaysStartOnTheNearPlaneAndPassThroughTheScreenPoint) {
  for (bool orthographic : {false, true}) {
    Camera* cam = makeCamera(orthographic, {0, 1, -10}, {15, -30, 0});
    Vector2 pixel(300, 1500);
    Ray ray = cam->screenPointToRay(pixel);
    expectNear(ray.origin, cam->screenToWorldPoint({pixel, cam->nearClipPlane()}), 1e-4f, "origin");
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // A second point under the same pixel, at depth 25. The direction from the ray's origin to it
    // must equal the ray's own direction.
    Vector3 far = cam->screenToWorldPoint({pixel, 25});
    Vector3 toFar = glm::normalize(far - ray.origin);
    expectNear(toFar, ray.direction, 1e-4f, "direction");
    if (orthographic) expectNear(ray.direction, cam->transform().forward(), 1e-5f, "ortho");
  }
}

// Each refused call returns false, adds one log entry and leaves the setting as it was, which is
// why six calls give six entries and the defaults are still there at the end.
TEST_F(CameraTest, RefusesProjectionsWithoutMeaning) {
  Camera* cam = makeCamera(false, {}, {});
  Log::Capture log;
  EXPECT_FALSE(cam->setFieldOfView(0));
  EXPECT_FALSE(cam->setFieldOfView(180));
  EXPECT_FALSE(cam->setOrthographicSize(-1));
  EXPECT_FALSE(cam->setNearClipPlane(0));
  // Near and far planes at the same distance would enclose no depth, and the projection matrix
  // divides by their difference.
  EXPECT_FALSE(cam->setNearClipPlane(cam->farClipPlane()));
  EXPECT_FALSE(cam->setFarClipPlane(cam->nearClipPlane()));
  EXPECT_EQ(log.entries().size(), 6u);
  EXPECT_EQ(cam->fieldOfView(), 60);
  EXPECT_EQ(cam->orthographicSize(), 5);
  EXPECT_FLOAT_EQ(cam->nearClipPlane(), 0.3f);
  EXPECT_EQ(cam->farClipPlane(), 1000);
}

// The untagged camera is created first and must be passed over. Disabling the component and
// deactivating its object each take a camera out of the choice.
TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  makeCamera(false, {}, {});
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = makeCamera(false, {}, {});
  Camera* b = makeCamera(false, {}, {});
  a->gameObject().tag = "MainCamera";
  b->gameObject().tag = "MainCamera";
  EXPECT_EQ(Camera::main(), a);
  a->setEnabled(false);
  EXPECT_EQ(Camera::main(), b);
  b->gameObject().setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ANarrowScreenKeepsTheWidthItWasFramedFor) {
  for (bool orthographic : {false, true}) {
    Camera* cam = makeCamera(orthographic, {0, 0, -10}, {0, 0, 0});
    cam->keepWidthBelowAspect = 0.5625f;
    const Vector3 edge{2, 3, 0};
    Screen::setSize(1080, 1920);
    const Vector3 framed = cam->worldToScreenPoint(edge);
    // Narrower: the same world width spans the same share of the screen's width.
    Screen::setSize(864, 1920);
    const Vector3 narrow = cam->worldToScreenPoint(edge);
    // Both sides are the offset from the screen's centre as a share of its width. At 864 by 1920
    // the aspect is 0.45, so the view has to become 0.5625 / 0.45 = 1.25 times as high to keep its
    // width.
    EXPECT_NEAR((narrow.x - 432) / 864, (framed.x - 540) / 1080, 1e-4f) << orthographic;
    expectNear(cam->screenToWorldPoint(narrow), edge, 1e-3f, "round trip on the narrow screen");
    // Wider: the vertical view is kept as authored.
    Screen::setSize(1440, 1920);
    // An aspect of 1440 / 1920 = 0.75 is above the threshold, so only the width of the view
    // changes and y stays put.
    EXPECT_NEAR(cam->worldToScreenPoint(edge).y, framed.y, 1e-3f) << orthographic;
    // The drawn projection agrees with the point mapping.
    Screen::setSize(864, 1920);
    const Vector4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * Vector4(edge, 1);
    EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 864, narrow.x, 1e-2f) << orthographic;
  }
}

}  // namespace
