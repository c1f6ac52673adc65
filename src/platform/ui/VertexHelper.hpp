// The geometry a graphic hands to the renderer: vertices in the element's own
// space (origin at the pivot, canvas units) with colour and texture
// coordinates, and triangles as index triples. Graphics fill it in
// Graphic::onPopulateMesh; the renderer maps it to the screen with
// RectTransform::localToScreenMatrix.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.hpp"

namespace Platform {

struct UIVertex {
  Vector2 position{0, 0};
  Color color = Colors::white;
  Vector2 uv{0, 0};
};

class VertexHelper {
 public:
  void clear() {
    vertices_.clear();
    indices_.clear();
  }
  // Returns the new vertex's index.
  uint32_t addVertex(const UIVertex& v) {
    vertices_.push_back(v);
    return static_cast<uint32_t>(vertices_.size() - 1);
  }
  uint32_t addVertex(const Vector2& position, const Color& color, const Vector2& uv) {
    return addVertex(UIVertex{position, color, uv});
  }
  void addTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
  }
  // Four corners in winding order, as two triangles.
  void addQuad(const UIVertex& a, const UIVertex& b, const UIVertex& c, const UIVertex& d) {
    uint32_t i = addVertex(a);
    addVertex(b);
    addVertex(c);
    addVertex(d);
    addTriangle(i, i + 1, i + 2);
    addTriangle(i + 2, i + 3, i);
  }

  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  size_t vertexCount() const { return vertices_.size(); }
  size_t triangleCount() const { return indices_.size() / 3; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace Platform
