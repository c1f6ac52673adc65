// Collects the interface's quads and triangles for one frame and draws them
// in a single call from the texture atlas, in the order they were added (later
// on top). Positions are screen pixels with the origin at the bottom-left
// corner; colours carry straight (not premultiplied) alpha.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.hpp"
#include "platform/gles3/ShaderProgram.hpp"
#include "platform/gles3/TextureAtlas.hpp"

namespace Platform::Gles3 {

struct UiVertex {
  Vector2 position;
  Vector2 uv;
  uint32_t color;  // RGBA8, red in the lowest byte
};

class UiBatch {
 public:
  ~UiBatch();
  bool init();

  // An axis-aligned quad showing `source` (atlas pixels, first row on top)
  // stretched over [min, max].
  void quad(Vector2 min, Vector2 max, const AtlasRect& source, const TextureAtlas& atlas,
            const Color& color);
  // A quad showing the part [uvMin, uvMax] (0..1 across `source`, v up) of a
  // source, for partly filled images.
  void quad(Vector2 min, Vector2 max, const AtlasRect& source, const TextureAtlas& atlas,
            Vector2 partMin, Vector2 partMax, const Color& color);
  // A triangle fan over `points` (positions with their 0..1 place in `source`).
  void fan(const Vector2* positions, const Vector2* places, int count, const AtlasRect& source,
           const TextureAtlas& atlas, const Color& color);

  // Free-form triangles: vertices with atlas texture coordinates, indices
  // counted from the vertex addVertex returned.
  uint32_t addVertex(Vector2 position, Vector2 atlasUv, uint32_t color) {
    vertices_.push_back({position, atlasUv, color});
    return static_cast<uint32_t>(vertices_.size() - 1);
  }
  void addTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices_.insert(indices_.end(), {a, b, c});
  }
  // Atlas texture coordinates of a place (0..1 across, v up) in `source`.
  static Vector2 sourceUv(const AtlasRect& source, const TextureAtlas& atlas, Vector2 place);

  // Draws everything added over a `width` x `height` pixel screen and empties
  // the batch; returns the draw calls made (0 or 1).
  int draw(TextureAtlas& atlas, int width, int height);
  size_t vertexCount() const { return vertices_.size(); }
  const UiVertex& vertex(size_t i) const { return vertices_[i]; }
  void discard() {
    vertices_.clear();
    indices_.clear();
  }

  static uint32_t pack(const Color& color);

 private:
  ShaderProgram program_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t vertexCapacity_ = 0, indexCapacity_ = 0;
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  GLint uScreen_ = -1, uAtlas_ = -1;
};

}  // namespace Platform::Gles3
