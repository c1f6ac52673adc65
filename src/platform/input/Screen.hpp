// The size of the screen the game draws to, in pixels. The host (desktop
// window, Android surface, headless driver) writes it whenever the surface
// changes; canvases scale to it and pointer positions are read in it.
//
// Screen coordinates: pixels, origin at the bottom-left corner, x to the
// right, y up. Hosts whose windowing system counts y downwards flip it before
// they hand positions to the input service.
#pragma once

#include "platform/Math.hpp"
#include "platform/Scene.hpp"

namespace Platform {

class Screen : public SceneService {
 public:
  // A portrait phone screen until the host says otherwise.
  static constexpr int defaultWidth = 1080;
  static constexpr int defaultHeight = 1920;

  explicit Screen(Scene&) {}

  int width() const { return width_; }
  int height() const { return height_; }
  Vector2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // Refused (error line, size kept) unless both sides are positive.
  void setSize(int width, int height);

 private:
  int width_ = defaultWidth;
  int height_ = defaultHeight;
};

}  // namespace Platform
