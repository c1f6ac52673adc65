// The look of a slice of cob, shared by the slices that use it. Play reads
// none of it; the renderer's content does.
#pragma once

#include "platform/Math.hpp"

namespace Corn::LevelSystem {

class SliceData {
 public:
  Platform::Color swingColor = Platform::Colors::white;
  float swingMetallic = 0;    // 0..1
  float swingSmoothness = 0;  // 0..1

  const Platform::Color& SwingColor() const { return swingColor; }
  float SwingMetallic() const { return swingMetallic; }
  float SwingSmoothness() const { return swingSmoothness; }
};

}  // namespace Corn::LevelSystem
