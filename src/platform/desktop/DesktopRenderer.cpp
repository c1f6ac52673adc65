/*
 * Ties the atlas-backed glyph, text, sprite and canvas parts together, paints the 3D scene first,
 * then gathers the canvases and the overlay into one batch drawn over it.
 */
#include "platform/desktop/DesktopRenderer.hpp"

#include "platform/Log.hpp"
#include "platform/desktop/Gl.hpp"

namespace Platform::Desktop {

// Construction follows the header's declaration order, not this list, so atlas_ must stay declared
// before everything that is handed it.
DesktopRenderer::DesktopRenderer()
    : glyphs_(atlas_),
      text_(glyphs_, atlas_),
      textures_(atlas_),
      canvas_(atlas_, textures_, text_) {}

bool DesktopRenderer::init(const std::string& contentDir) {
  textures_.setContentDir(contentDir);
  glyphs_.open();
  if (!scene_.init() || !batch_.init()) {
    Log::error("render: the shaders do not build; nothing can be drawn");
    return false;
  }
  return true;
}

int DesktopRenderer::render(Scene& scene, int width, int height, const FrameStats* stats,
                            float pixelScale) {
  int calls = scene_.paint(scene, width, height);
  canvas_.paint(scene, batch_);
  if (stats) stats->draw(batch_, text_, atlas_, width, height, pixelScale);
  calls += batch_.draw(atlas_, width, height);
  return calls;
}

Bitmap DesktopRenderer::capture(int width, int height) const {
  return readFramebuffer(width, height);
}

}  // namespace Platform::Desktop
