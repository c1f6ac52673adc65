/*
 * Passes a new screen size first to the static Screen, then to the given scene's own service.
 */
#include "platform/desktop/ScreenSize.hpp"

#include "platform/device/Screen.hpp"

namespace Platform::Desktop {

void setCanvasScreenSize(Scene& scene, int width, int height);

void setScreenSize(Scene& scene, int width, int height) {
  Screen::setSize(width, height);
  setCanvasScreenSize(scene, width, height);
}

}  // namespace Platform::Desktop
