/*
 * Stores validated triangle geometry and generates the primitive shapes. A generator clamps its
 * arguments, fills a Builder with vertices and their intended normals, and lets
 * Builder::triangle() settle the winding, so the shape code need not care about corner order.
 * finish() then passes the arrays through Mesh::setData(), the same checked entry callers use.
 * setData() also keeps the derived state in step: missing normals, bounds, and the blend shapes
 * whose size must match the vertices.
 */
#include "platform/render/Mesh.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "platform/Log.hpp"

namespace Platform {

namespace {

// Collects vertices and triangles; turns every triangle so that it faces the
// way its vertex normals do, and drops the zero-area ones a pole produces.
struct Builder {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<uint32_t> indices;

  uint32_t add(const Vector3& p, const Vector3& n) {
    vertices.push_back(p);
    normals.push_back(n);
    // The returned index is absolute within this builder, so several surfaces can be added to one
    // mesh.
    return static_cast<uint32_t>(vertices.size() - 1);
  }

  void triangle(uint32_t a, uint32_t b, uint32_t c) {
    Vector3 ab = vertices[b] - vertices[a];
    Vector3 ac = vertices[c] - vertices[a];
    Vector3 n = glm::cross(ab, ac);
    float scale = glm::dot(ab, ab) * glm::dot(ac, ac);
    // The squared cross product over scale is the squared sine of the angle at a, so this rejects
    // angles under about 0.00001 radians whatever the size of the mesh. A zero-length edge at a
    // gives 0 <= 0 and is rejected too.
    if (glm::dot(n, n) <= 1e-10f * scale) return;
    // Swapping two corners reverses the cross product, so the stored winding agrees with the
    // vertex normals. Those normals must therefore be right before a triangle is added.
    if (glm::dot(n, normals[a] + normals[b] + normals[c]) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }

  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }

  // A surface of revolution about Y through the profile rows (radius, height,
  // radial and vertical normal component), bottom to top.
  struct Row {
    float radius, y, normalRadial, normalY;
  };
  void revolve(const std::vector<Row>& rows, int segments) {
    uint32_t first = static_cast<uint32_t>(vertices.size());
    // One column more than there are segments: the seam has two vertices per row, the last column
    // repeating the first.
    uint32_t columns = static_cast<uint32_t>(segments) + 1;
    for (const Row& row : rows) {
      for (int j = 0; j <= segments; ++j) {
        // The modulo gives the last column an angle of exactly 0, so the seam closes without a
        // rounding gap between cos(0) and cos(2 pi).
        float theta = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j % segments) /
                      static_cast<float>(segments);
        Vector3 dir(std::cos(theta), 0, std::sin(theta));
        add(dir * row.radius + Vector3(0, row.y, 0),
            glm::normalize(dir * row.normalRadial + Vector3(0, row.normalY, 0)));
      }
    }
    for (uint32_t i = 0; i + 1 < rows.size(); ++i) {
      for (uint32_t j = 0; j < columns - 1; ++j) {
        // Rows lie one after another, columns apart. With 3 segments there are 4 columns, so row 1
        // starts at first + 4 and the vertex above first + 2 is first + 6.
        uint32_t a = first + i * columns + j;
        uint32_t b = a + columns;
        quad(a, b, b + 1, a + 1);
      }
    }
  }

  // A flat disc at height y facing up (+1) or down (-1).
  void disc(float radius, float y, float facing, int segments) {
    Vector3 n(0, facing, 0);
    uint32_t centre = add({0, y, 0}, n);
    uint32_t first = static_cast<uint32_t>(vertices.size());
    for (int j = 0; j < segments; ++j) {
      float theta =
          2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(segments);
      add({radius * std::cos(theta), y, radius * std::sin(theta)}, n);
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
      // The rim has no repeated column, so the modulo closes it: with 3 segments the last triangle
      // is centre, first + 2, first.
      triangle(centre, first + j, first + (j + 1) % static_cast<uint32_t>(segments));
    }
  }

  std::shared_ptr<Mesh> finish(std::string name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    // Moves the arrays out, so the builder is spent after this call.
    mesh->setData(std::move(vertices), std::move(normals), std::move(indices));
    return mesh;
  }
};

// One hemisphere's rows: from its pole (bottom: -1, top: +1) to its equator,
// or the reverse for the top one, so rows always run bottom to top.
void hemisphereRows(std::vector<Builder::Row>& rows, float radius, float centreY, int rings,
                    bool top) {
  for (int i = 0; i <= rings; ++i) {
    float f = static_cast<float>(i) / static_cast<float>(rings);
    // With 2 rings the bottom half gets -90, -45 and 0 degrees, the top half 0, 45 and 90.
    float phi = (top ? f : f - 1.0f) * std::numbers::pi_v<float> * 0.5f;  // -90..0 or 0..90
    rows.push_back(
        {radius * std::cos(phi), centreY + radius * std::sin(phi), std::cos(phi), std::sin(phi)});
  }
}

std::string describe(size_t n, const char* what) {
  return std::to_string(n) + " " + what;
}

}  // namespace

bool Mesh::setData(std::vector<Vector3> vertices, std::vector<Vector3> normals,
                   std::vector<uint32_t> indices) {
  if (!normals.empty() && normals.size() != vertices.size()) {
    Log::error("Mesh '" + name + "': " + describe(normals.size(), "normals") + " for " +
               describe(vertices.size(), "vertices") + "; geometry unchanged");
    return false;
  }
  if (indices.size() % 3 != 0) {
    Log::error("Mesh '" + name + "': " + describe(indices.size(), "indices") +
               " is not a whole number of triangles; geometry unchanged");
    return false;
  }
  // The checks work on the arguments, before a member is touched; that is what lets a refusal
  // leave the old geometry whole.
  for (uint32_t i : indices) {
    if (i >= vertices.size()) {
      Log::error("Mesh '" + name + "': index " + std::to_string(i) + " names no vertex of " +
                 describe(vertices.size(), "vertices") + "; geometry unchanged");
      return false;
    }
  }
  // Noted before the moves, as a moved-from vector can't be relied on. The recalculation itself
  // reads the members, so it waits until vertices and indices are in place.
  bool computeNormals = normals.empty();
  vertices_ = std::move(vertices);
  normals_ = std::move(normals);
  indices_ = std::move(indices);
  if (computeNormals) recalculateNormals();
  size_t before = blendShapes_.size();
  // Only counts are compared: a shape survives new geometry with the same number of vertices, and
  // its offsets then apply to those new vertices.
  std::erase_if(blendShapes_,
                [&](const BlendShape& b) { return b.deltaVertices.size() != vertices_.size(); });
  if (blendShapes_.size() != before) {
    Log::warning("Mesh '" + name + "': " + describe(before - blendShapes_.size(), "blend shapes") +
                 " dropped, their vertex count no longer matches");
  }
  recalculateBounds();
  return true;
}

void Mesh::recalculateNormals() {
  normals_.assign(vertices_.size(), Vector3(0));
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
    // Left unnormalized on purpose of weighting: its length is twice the triangle's area, so large
    // triangles pull a shared vertex's normal harder than small ones. Its direction follows the
    // winding of the indices.
    Vector3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    normals_[a] += n;
    normals_[b] += n;
    normals_[c] += n;
  }
  for (Vector3& n : normals_) {
    float len = glm::length(n);
    // A vertex in no triangle, or whose contributions cancel out, has no direction to normalize
    // and gets straight up instead of a division by zero.
    n = len > 0 ? n / len : Vector3(0, 1, 0);
  }
}

void Mesh::recalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starts from a real vertex; starting from the zero box would stretch the bounds of an
  // off-centre mesh to the origin.
  bounds_.min = bounds_.max = vertices_.front();
  for (const Vector3& v : vertices_) {
    bounds_.min = glm::min(bounds_.min, v);
    bounds_.max = glm::max(bounds_.max, v);
  }
}

bool Mesh::addBlendShape(std::string shapeName, std::vector<Vector3> deltaVertices,
                         std::vector<Vector3> deltaNormals) {
  // Names stay unique because blendShapeIndex() returns the first match, which would hide a second
  // shape of the same name.
  if (blendShapeIndex(shapeName) >= 0) {
    Log::error("Mesh '" + name + "': blend shape '" + shapeName + "' already exists");
    return false;
  }
  if (deltaVertices.size() != vertices_.size() ||
      (!deltaNormals.empty() && deltaNormals.size() != vertices_.size())) {
    Log::error("Mesh '" + name + "': blend shape '" + shapeName + "' has " +
               describe(deltaVertices.size(), "vertex deltas") + " and " +
               describe(deltaNormals.size(), "normal deltas") + " for " +
               describe(vertices_.size(), "vertices"));
    return false;
  }
  blendShapes_.push_back({std::move(shapeName), std::move(deltaVertices), std::move(deltaNormals)});
  return true;
}

int Mesh::blendShapeIndex(std::string_view shapeName) const {
  for (size_t i = 0; i < blendShapes_.size(); ++i) {
    if (blendShapes_[i].name == shapeName) return static_cast<int>(i);
  }
  return -1;
}

const BlendShape* Mesh::blendShape(int index) const {
  if (index < 0 || index >= blendShapeCount()) return nullptr;
  return &blendShapes_[static_cast<size_t>(index)];
}

std::shared_ptr<Mesh> Mesh::box(const Vector3& size) {
  Builder b;
  Vector3 h = glm::abs(size) * 0.5f;
  // Each face gets four vertices of its own, 24 in all, since corners shared between faces could
  // not carry flat normals.
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      Vector3 n(0);
      n[axis] = sign;
      Vector3 u(0), v(0);
      u[(axis + 1) % 3] = 1;
      v[(axis + 2) % 3] = 1;
      Vector3 c = n * h;
      // For size (2, 4, 6), h is (1, 2, 3). The +X face has c = (1, 0, 0), du = (0, 2, 0) and dv =
      // (0, 0, 3), so p0 is (1, -2, -3).
      Vector3 du = u * h, dv = v * h;
      uint32_t p0 = b.add(c - du - dv, n);
      uint32_t p1 = b.add(c + du - dv, n);
      uint32_t p2 = b.add(c + du + dv, n);
      uint32_t p3 = b.add(c - du + dv, n);
      b.quad(p0, p1, p2, p3);
    }
  }
  return b.finish("Box");
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
  radius = std::abs(radius);
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Builder::Row> rows;
  for (int i = 0; i <= rings; ++i) {
    float phi = std::numbers::pi_v<float> *
                (static_cast<float>(i) / static_cast<float>(rings) - 0.5f);  // -90..90 degrees
    rows.push_back({radius * std::cos(phi), radius * std::sin(phi), std::cos(phi), std::sin(phi)});
  }
  Builder b;
  b.revolve(rows, segments);
  return b.finish("Sphere");
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
  radius = std::abs(radius);
  float half = std::abs(height) * 0.5f;
  segments = std::max(segments, 3);
  Builder b;
  // The wall's normals are purely radial, and the discs add their own rim vertices with vertical
  // ones, which keeps the edge hard.
  b.revolve({{radius, -half, 1, 0}, {radius, half, 1, 0}}, segments);
  b.disc(radius, half, 1, segments);
  b.disc(radius, -half, -1, segments);
  return b.finish("Cylinder");
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments, int capRings) {
  radius = std::abs(radius);
  // Radius 0.5 and height 2 give half = 1 and cap centres at -0.5 and 0.5. Height 0.6 is raised to
  // half = 0.5, putting both centres at 0.
  float half = std::max(std::abs(height) * 0.5f, radius);
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 1);
  std::vector<Builder::Row> rows;
  hemisphereRows(rows, radius, -(half - radius), capRings, false);
  // Both halves include an equator row, and revolve() joins the two into the straight wall. When
  // the centres coincide those quads have no area and triangle() drops them.
  hemisphereRows(rows, radius, half - radius, capRings, true);
  Builder b;
  b.revolve(rows, segments);
  return b.finish("Capsule");
}

}  // namespace Platform
