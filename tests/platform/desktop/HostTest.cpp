// The desktop host's frame loop, headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Component.hpp"
#include "platform/Scene.hpp"
#include "platform/desktop/DesktopHost.hpp"
#include "platform/device/Screen.hpp"
#include "platform/gles3/PngWriter.hpp"
#include "platform/render/Camera.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace Platform;
using namespace Platform::Desktop;

// The host sets the runtime's screen size: put it back however the test ends.
class DesktopHost : public testing::Test {
 protected:
  void TearDown() override { Screen::resetSize(); }
  CornTest::TempFolder tmp;
};

TEST_F(DesktopHost, RunsTheFrameCountWithTheFixedStepAndWritesTheLastFrame) {
  DesktopOptions options;
  options.headless = true;
  // Ten steps of 0.05 s make the 0.5 s checked below; the tolerance is there because 0.05 has no
  // exact binary form.
  options.frames = 10;
  options.fixedDt = 0.05f;
  options.width = 200;
  options.height = 320;
  options.screenshot = (tmp / "host.png").string();
  // Written in full because inside the test the short name means the fixture, which is also called
  // DesktopHost.
  Platform::Desktop::DesktopHost host(options);
  ASSERT_TRUE(host.start());
  Scene scene;
  auto* camera = scene.createObject("Camera")->addComponent<Camera>();
  // The scene has nothing to draw, so the clear colour fills the picture and one pixel is enough
  // to check it.
  camera->backgroundColor = {0, 1, 0, 1};

  EXPECT_EQ(host.run(scene), 0);
  EXPECT_EQ(scene.time().frameCount, 10u);
  EXPECT_NEAR(scene.time().time, 0.5, 1e-4);
  // The runtime's screen is the drawn surface.
  EXPECT_EQ(Screen::width(), 200);
  EXPECT_EQ(Screen::height(), 320);

  Gles3::Bitmap shot;
  ASSERT_TRUE(Gles3::readPng(options.screenshot, shot));
  EXPECT_EQ(shot.width, 200);
  EXPECT_EQ(shot.height, 320);
  // The centre of the 200 by 320 picture: pure green, so red is 0 and green 255.
  const uint8_t* p = shot.at(100, 160);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 255);
}

}  // namespace
