// Draws the scene's interface canvases over the 3D view, in the canvas
// system's order (bottom-most graphic first), into the interface batch: every
// graphic's own geometry mapped to the screen (images with their fill, plain
// quads, with the tint and the UI groups' alpha the graphic applies), and
// text labels laid out from their values, in their colour times tint and
// group alpha.
//
// Text size: a label's font size is in canvas units; it is drawn at that size
// times the element's scale on screen (the canvas scale factor and any
// scale of the element), rounded to whole pixels. A font name containing
// "Bold" selects the bold face. Text is laid out in the screen bounds of the
// label's rectangle: a rotated label's text stays upright.
#pragma once

#include <vector>

#include "platform/Scene.hpp"
#include "platform/gles3/SpriteTextures.hpp"
#include "platform/gles3/TextRenderer.hpp"
#include "platform/gles3/UiBatch.hpp"
#include "platform/ui/VertexHelper.hpp"

namespace Platform {
class Graphic;
}

namespace Platform::Gles3 {

class CanvasPainter {
 public:
  CanvasPainter(TextureAtlas& atlas, SpriteTextures& textures, TextRenderer& text)
      : atlas_(atlas), textures_(textures), text_(text) {
    graphics_.reserve(256);
    vertices_.reserve(256);
    indices_.reserve(384);
  }

  // Adds every drawn graphic of the scene's canvases to `batch`; returns how
  // many graphics were drawn.
  int paint(Scene& scene, UiBatch& batch);

 private:
  void paintGeometry(Graphic& graphic, UiBatch& batch);
  void paintLabel(Graphic& graphic, UiBatch& batch);

  TextureAtlas& atlas_;
  SpriteTextures& textures_;
  TextRenderer& text_;
  std::vector<Graphic*> graphics_;
  std::vector<UIVertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace Platform::Gles3
