/*
 * Holds the one screen size that the whole process shares and replaces it only as a checked pair,
 * so a refused call changes neither side.
 */
#include "platform/device/Screen.hpp"

#include <string>

#include "platform/Log.hpp"

namespace Platform {

int Screen::width_ = Screen::defaultWidth;
int Screen::height_ = Screen::defaultHeight;

bool Screen::setSize(int width, int height) {
  if (width < 1 || height < 1) {
    Log::error("Screen: size " + std::to_string(width) + "x" + std::to_string(height) +
               " refused, keeping " + std::to_string(width_) + "x" + std::to_string(height_));
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

}  // namespace Platform
