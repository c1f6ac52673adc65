/*
 * Advances the scene by whole ticks of the frame time, by count, elapsed time or condition.
 */
#include "platform/HeadlessDriver.hpp"

namespace Platform {

void HeadlessDriver::step(int frames) {
  for (int i = 0; i < frames; ++i) scene_.tick(frameTime_);
}

void HeadlessDriver::runFor(float seconds) {
  // The slack keeps rounding, say 0.9999999 for 1, from costing an extra frame.
  double end = scene_.time().unscaledTime + seconds - 1e-6;
  while (scene_.time().unscaledTime < end) scene_.tick(frameTime_);
}

bool HeadlessDriver::runUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    scene_.tick(frameTime_);
    if (done()) return true;
  }
  return false;
}

}  // namespace Platform
