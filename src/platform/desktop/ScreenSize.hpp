// Tells the runtime the size of the screen it draws to, in pixels: cameras,
// canvases and pointer positions all read it.
#pragma once

namespace Platform {
class Scene;
}

namespace Platform::Desktop {

void setScreenSize(Scene& scene, int width, int height);

}  // namespace Platform::Desktop
