/*
 * Turns the scene's graphics into triangles and text in one batch, keeping the order in which
 * collectGraphics lists them. Labels go to the text renderer and everything else through its own
 * screen mesh; the member vectors are refilled on each use to save allocations.
 */
#include "platform/gles3/CanvasPainter.hpp"

#include <cmath>

#include "platform/ui/CanvasSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextLabel.hpp"

namespace Platform::Gles3 {

int CanvasPainter::paint(Scene& scene, UiBatch& batch) {
  auto* canvases = scene.findService<CanvasSystem>();
  if (!canvases) return 0;
  canvases->collectGraphics(graphics_);
  for (Graphic* g : graphics_) {
    if (dynamic_cast<TextLabel*>(g)) {
      paintLabel(*g, batch);
    } else {
      paintGeometry(*g, batch);
    }
  }
  return static_cast<int>(graphics_.size());
}

void CanvasPainter::paintGeometry(Graphic& g, UiBatch& batch) {
  vertices_.clear();
  indices_.clear();
  g.appendScreenMesh(vertices_, indices_);
  if (indices_.empty()) return;
  AtlasRect source = atlas_.white();
  if (auto* image = dynamic_cast<Platform::Image*>(&g); image && image->sprite()) {
    source = textures_.find(image->sprite()->texture);
  }
  // Taken before any vertex is added, since mesh indices count from 0 within this graphic: with 8
  // vertices already batched, index 2 becomes 10.
  auto base = static_cast<uint32_t>(batch.vertexCount());
  for (const UIVertex& v : vertices_) {
    batch.addVertex(v.position, UiBatch::sourceUv(source, atlas_, v.uv), UiBatch::pack(v.color));
  }
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    batch.addTriangle(base + indices_[i], base + indices_[i + 1], base + indices_[i + 2]);
  }
}

void CanvasPainter::paintLabel(Graphic& g, UiBatch& batch) {
  auto& label = static_cast<TextLabel&>(g);
  const RectTransform* rt = g.rectTransform();
  if (!rt || label.text().empty()) return;
  Rect local = rt->rect();
  Rect screen = rt->worldRect();
  // A label 40 units high that covers 60 pixels has scale 1.5, so font size 20 is drawn at 30. A
  // flat rectangle keeps scale 1 instead of dividing by zero.
  float scale = local.height > 0 ? screen.height / local.height : 1.0f;
  TextStyle style;
  style.pixelSize = static_cast<int>(std::lround(label.fontSize() * scale));
  // The glyph cache would clamp such a size up to its minimum, so the label is left out instead.
  if (style.pixelSize < GlyphCache::minPixelSize) return;
  style.face = label.font().find("Bold") != std::string::npos ? FontFace::Bold : FontFace::Regular;
  style.color = g.drawColor();
  style.horizontal = horizontalFraction(label.alignment());
  style.vertical = verticalFraction(label.alignment());
  style.wrap = true;
  text_.draw(batch, label.text(), screen.min(), screen.max(), style);
}

}  // namespace Platform::Gles3
