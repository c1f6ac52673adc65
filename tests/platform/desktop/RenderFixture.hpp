// A headless window with the real renderer (SDL offscreen driver, Mesa's GL
// ES through EGL) and helpers to read the drawn picture back.
#pragma once

#include <gtest/gtest.h>

#include "platform/HeadlessDriver.hpp"
#include "platform/Scene.hpp"
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/device/Screen.hpp"
#include "platform/gles3/Renderer.hpp"

namespace DesktopTest {

using namespace Platform;
using namespace Platform::Desktop;

struct Rgb {
  int r, g, b;
};

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int width = 270;
  static constexpr int height = 480;

  void SetUp() override {
    ASSERT_TRUE(window.open({width, height, true, "corn test"}));
    ASSERT_TRUE(renderer.init(""));
    ASSERT_TRUE(renderer.glyphs().ready());
    Screen::setSize(window.drawableWidth(), window.drawableHeight());
  }
  void TearDown() override { Screen::resetSize(); }

  // Runs one frame of the scene, draws it and reads it back.
  Gles3::Bitmap frame(Scene& scene) {
    HeadlessDriver(scene).step(1);
    drawCalls = renderer.render(scene, width, height);
    return renderer.capture(width, height);
  }

  // The pixel at a screen point (pixels, origin bottom-left).
  static Rgb at(const Gles3::Bitmap& image, float x, float y) {
    int col = static_cast<int>(x);
    int row = image.height - 1 - static_cast<int>(y);
    const uint8_t* p = image.at(col, row);
    return {p[0], p[1], p[2]};
  }

  // Declared before the renderer: the context outlives the GL objects.
  DesktopWindow window;
  Gles3::Renderer renderer;
  int drawCalls = 0;
};

inline bool near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline Rgb rgb(const Color& c) {
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
          static_cast<int>(c.b * 255 + 0.5f)};
}

inline std::ostream& operator<<(std::ostream& os, Rgb c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

}  // namespace DesktopTest
