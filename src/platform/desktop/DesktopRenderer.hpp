// Everything the desktop draws with, made once the GL context is current: the
// texture atlas, the glyph cache, the 3D passes and the interface batch. One
// frame: the 3D scene for every camera, then all canvases and the frame-stats
// overlay in one batched interface pass. Tests draw scenes through it too.
#pragma once

#include <memory>
#include <string>

#include "platform/Scene.hpp"
#include "platform/desktop/CanvasPainter.hpp"
#include "platform/desktop/FrameStats.hpp"
#include "platform/desktop/GlyphCache.hpp"
#include "platform/desktop/PngWriter.hpp"
#include "platform/desktop/ScenePainter.hpp"
#include "platform/desktop/SpriteTextures.hpp"
#include "platform/desktop/TextRenderer.hpp"
#include "platform/desktop/TextureAtlas.hpp"
#include "platform/desktop/UiBatch.hpp"

namespace Platform::Desktop {

class DesktopRenderer {
 public:
  DesktopRenderer();

  // Builds the shaders and opens the fonts; false (with the reason logged)
  // when the GL side cannot start. Missing fonts only leave text undrawn.
  bool init(const std::string& contentDir);

  // Draws one frame over a `width` x `height` pixel screen; `stats` (may be
  // null) is drawn last when visible. Returns the draw calls made.
  int render(Scene& scene, int width, int height, const FrameStats* stats = nullptr,
             float pixelScale = 1.0f);
  // The frame just drawn, top row first.
  Bitmap capture(int width, int height) const;

  TextureAtlas& atlas() { return atlas_; }
  GlyphCache& glyphs() { return glyphs_; }
  ScenePainter& scenePainter() { return scene_; }

 private:
  TextureAtlas atlas_;
  GlyphCache glyphs_;
  TextRenderer text_;
  SpriteTextures textures_;
  CanvasPainter canvas_;
  ScenePainter scene_;
  UiBatch batch_;
};

}  // namespace Platform::Desktop
