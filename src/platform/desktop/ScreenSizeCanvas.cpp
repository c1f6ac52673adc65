/*
 * Sets the size on the Screen service of one scene.
 */
#include "platform/input/Screen.hpp"

namespace Platform::Desktop {

void setCanvasScreenSize(Scene& scene, int width, int height) {
  scene.service<Screen>().setSize(width, height);
}

}  // namespace Platform::Desktop
