/*
 * Runs a frame in a fixed order: wait on an old fence, paint the 3D scene, gather canvases and the
 * overlay into batch_, draw that batch over the scene, and set a new fence.
 */
#include "platform/gles3/Renderer.hpp"

#include <algorithm>

#include "platform/Log.hpp"
#include "platform/gles3/Gl.hpp"

namespace Platform::Gles3 {

// Members are built in the order the class declares them, so atlas_ and glyphs_ must stay ahead of
// those that take them.
Renderer::Renderer()
    : glyphs_(atlas_),
      text_(glyphs_, atlas_),
      textures_(atlas_),
      canvas_(atlas_, textures_, text_) {}

Renderer::~Renderer() {
  setFramesInFlight(0);
}

void Renderer::setFramesInFlight(int frames) {
  for (GLsync& fence : fences_) {
    if (fence) glDeleteSync(fence);
    fence = nullptr;
  }
  // All fences are dropped first because the ring's length changes; a request for 5 becomes 2.
  framesInFlight_ = std::clamp(frames, 0, kFramesInFlight);
}

bool Renderer::init(const std::string& contentDir) {
  textures_.setContentDir(contentDir);
  glyphs_.open();
  if (!scene_.init() || !batch_.init()) {
    Log::error("render: the shaders do not build; nothing can be drawn");
    return false;
  }
  return true;
}

int Renderer::render(Scene& scene, int width, int height, const FrameStats* stats,
                     float pixelScale) {
  GLsync* fence = nullptr;
  if (framesInFlight_ > 0) {
    // With two frames allowed the slots go 0, 1, 0, 1, so each holds the fence from two frames
    // earlier.
    fence = &fences_[frame_++ % static_cast<unsigned>(framesInFlight_)];
    if (*fence) {
      // The frame that many frames back; the flush makes sure it was sent.
      constexpr GLuint64 kSecond = 1000000000;
      glClientWaitSync(*fence, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
      glDeleteSync(*fence);
      *fence = nullptr;
    }
  }
  int calls = scene_.paint(scene, width, height);
  canvas_.paint(scene, batch_);
  if (stats) stats->draw(batch_, text_, atlas_, width, height, pixelScale);
  calls += batch_.draw(atlas_, width, height);
  if (fence) *fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  return calls;
}

Bitmap Renderer::capture(int width, int height) const {
  return readFramebuffer(width, height);
}

}  // namespace Platform::Gles3
