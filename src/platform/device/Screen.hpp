// The size of the screen the game draws to, in whole pixels, with the origin
// at the bottom-left corner. The host writes it (the desktop window, the
// Android surface); cameras, the canvas and screen-placed effects read it.
// Headless runs keep the portrait phone default unless a test sets another.
#pragma once

#include "platform/Math.hpp"

namespace Platform {

class Screen {
 public:
  static constexpr int defaultWidth = 1080;
  static constexpr int defaultHeight = 1920;

  static int width() { return width_; }
  static int height() { return height_; }
  static Vector2 size() { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // Width over height.
  static float aspect() { return static_cast<float>(width_) / static_cast<float>(height_); }

  // A size below one pixel on either side is refused with an error line and
  // the previous size stays, so every reader can divide by it.
  static bool setSize(int width, int height);
  static void resetSize() { setSize(defaultWidth, defaultHeight); }

 private:
  static int width_;
  static int height_;
};

}  // namespace Platform
