// Triangle mesh data: vertices, normals and triangle indices, with optional
// blend shapes (per-vertex offsets a skinned mesh renderer mixes by weight).
// Meshes are content shared by reference among mesh filters and skinned
// renderers; the generators make the unit primitives.
//
// Conventions: object space is left-handed, +Y up; a triangle's front face is
// the one from which its corners run clockwise, so cross(b - a, c - a) points
// out of the surface. The generated primitives stand along +Y and are centred
// on the origin: box 1 x 1 x 1, sphere of diameter 1, cylinder and capsule of
// diameter 1 and height 2.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.hpp"

namespace Platform {

struct BlendShape {
  std::string name;
  std::vector<Vector3> deltaVertices;  // one per vertex, at full weight
  std::vector<Vector3> deltaNormals;   // empty or one per vertex
};

struct Bounds {
  Vector3 min{0, 0, 0};
  Vector3 max{0, 0, 0};
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
};

class Mesh {
 public:
  std::string name = "Mesh";

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  size_t vertexCount() const { return vertices_.size(); }
  size_t triangleCount() const { return indices_.size() / 3; }
  const Bounds& bounds() const { return bounds_; }

  // Replaces the geometry. Refused with an error line, keeping the mesh as it
  // was, when the normals are neither empty nor one per vertex, the index
  // count is not a multiple of 3, or an index names no vertex. Empty normals
  // are computed from the triangles. Blend shapes no longer matching the
  // vertex count are dropped (with a warning line).
  bool setData(std::vector<Vector3> vertices, std::vector<Vector3> normals,
               std::vector<uint32_t> indices);
  // Smooth normals: each vertex gets the normalized sum of its triangles' areas.
  void recalculateNormals();

  int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
  // Refused with an error line when the name is taken or the delta counts do
  // not match the vertex count (normal deltas may be empty).
  bool addBlendShape(std::string name, std::vector<Vector3> deltaVertices,
                     std::vector<Vector3> deltaNormals = {});
  // -1 when no blend shape has that name.
  int blendShapeIndex(std::string_view name) const;
  // Null for an index outside 0..blendShapeCount() - 1.
  const BlendShape* blendShape(int index) const;
  void clearBlendShapes() { blendShapes_.clear(); }

  static std::shared_ptr<Mesh> box(const Vector3& size = {1, 1, 1});
  // `segments` around the Y axis (at least 3), `rings` from pole to pole (at least 2).
  static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f,
                                        int segments = 24);
  // `height` is the whole length, caps included; below 2 x radius it becomes a sphere.
  // `capRings` rings per hemisphere (at least 1).
  static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                       int capRings = 8);

 private:
  void recalculateBounds();

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<uint32_t> indices_;
  std::vector<BlendShape> blendShapes_;
  Bounds bounds_;
};

}  // namespace Platform
