/*
 * Turns the graphics of a scene's canvases into triangles of one batch. paint() refills graphics_
 * and works through it in the order collected, sending text labels to paintLabel(), which hands
 * them to the text painter, and the rest to paintGeometry(), which copies their mesh in screen
 * space. Both skip a graphic without a RectTransform.
 */
#include "platform/desktop/CanvasPainter.hpp"

#include <cmath>

#include "platform/ui/CanvasSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextLabel.hpp"

namespace Platform::Desktop {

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
  // Counts the graphics collected, including those skipped as transparent or empty.
  return static_cast<int>(graphics_.size());
}

void CanvasPainter::paintGeometry(Graphic& g, UiBatch& batch) {
  const RectTransform* rt = g.rectTransform();
  if (!rt) return;
  const VertexHelper& vh = g.mesh();
  if (vh.indices().empty()) return;
  Color multiply = g.tint();
  multiply.a *= g.inheritedAlpha();
  if (multiply.a <= 0.0f) return;

  AtlasRect source = atlas_.white();
  if (auto* image = dynamic_cast<Platform::Image*>(&g); image && image->sprite()) {
    source = textures_.find(image->sprite()->texture);
  }
  Matrix4 toScreen = rt->localToScreenMatrix();
  // Mesh indices count from 0 within their own graphic, so they are shifted past what the batch
  // holds: with 40 vertices there, index 2 becomes 42.
  auto base = static_cast<uint32_t>(batch.vertexCount());
  for (const UIVertex& v : vh.vertices()) {
    Vector4 p = toScreen * Vector4(v.position, 0.0f, 1.0f);
    batch.addVertex({p.x, p.y}, UiBatch::sourceUv(source, atlas_, v.uv),
                    UiBatch::pack(v.color * multiply));
  }
  const auto& idx = vh.indices();
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    batch.addTriangle(base + idx[i], base + idx[i + 1], base + idx[i + 2]);
  }
}

void CanvasPainter::paintLabel(Graphic& g, UiBatch& batch) {
  auto& label = static_cast<TextLabel&>(g);
  const RectTransform* rt = g.rectTransform();
  if (!rt || label.text().empty()) return;
  Rect local = rt->rect();
  Rect screen = rt->worldRect();
  // A label 100 high that covers 150 on screen has scale 1.5, so font size 20 is drawn at 30
  // pixels; the test avoids dividing by a zero height.
  float scale = local.height > 0 ? screen.height / local.height : 1.0f;
  TextStyle style;
  style.pixelSize = static_cast<int>(std::lround(label.fontSize() * scale));
  if (style.pixelSize < GlyphCache::minPixelSize) return;
  style.face = label.font().find("Bold") != std::string::npos ? FontFace::Bold : FontFace::Regular;
  style.color = g.drawColor();
  style.horizontal = horizontalFraction(label.alignment());
  style.vertical = verticalFraction(label.alignment());
  style.wrap = true;
  text_.draw(batch, label.text(), screen.min(), screen.max(), style);
}

}  // namespace Platform::Desktop
