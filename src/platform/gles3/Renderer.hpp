// Everything the desktop draws with, made once the GL context is current: the
// texture atlas, the glyph cache, the 3D passes and the interface batch. One
// frame: the 3D scene for every camera, then all canvases and the frame-stats
// overlay in one batched interface pass. Tests draw scenes through it too.
//
// Work in flight is bounded: each frame ends with a fence, and a frame waits
// for the fence of the frame two back before it queues more. Without it a
// loop that never waits on the GL (headless, with no vsync to pace it, on a
// software renderer on a busy machine) queues frame after frame of draw lists
// faster than they are drawn, and its memory grows by the gigabyte.
#pragma once

#include <memory>
#include <string>

#include "platform/Scene.hpp"
#include "platform/gles3/CanvasPainter.hpp"
#include "platform/gles3/FrameStats.hpp"
#include "platform/gles3/GlyphCache.hpp"
#include "platform/gles3/PngWriter.hpp"
#include "platform/gles3/ScenePainter.hpp"
#include "platform/gles3/SpriteTextures.hpp"
#include "platform/gles3/TextRenderer.hpp"
#include "platform/gles3/TextureAtlas.hpp"
#include "platform/gles3/UiBatch.hpp"

namespace Platform::Gles3 {

class Renderer {
 public:
  Renderer();
  // Deletes the fences; the GL context must still be current.
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Frames whose GL work may be queued at once; 0 removes the bound (for the
  // benchmark that shows what the bound saves).
  static constexpr int kFramesInFlight = 2;
  void setFramesInFlight(int frames);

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
  // The fences of the last frames, a ring indexed by the frame count.
  struct __GLsync* fences_[kFramesInFlight] = {};
  int framesInFlight_ = kFramesInFlight;
  unsigned frame_ = 0;
};

}  // namespace Platform::Gles3
