/*
 * Keeps the one screen size valid: a non-positive side is logged and refused, leaving the previous
 * size in place.
 */
#include "platform/input/Screen.hpp"

#include <string>

#include "platform/Log.hpp"

namespace Platform {

void Screen::setSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::error("Screen: refused size " + std::to_string(width) + "x" + std::to_string(height) +
               ", both sides must be positive");
    return;
  }
  width_ = width;
  height_ = height;
}

}  // namespace Platform
