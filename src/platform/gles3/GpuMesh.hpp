// A triangle mesh in GPU buffers (interleaved position and normal, 32-bit
// indices) inside a vertex array that the lit pass also points at its
// per-instance data. Made by MeshCache from the scene's meshes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Math.hpp"
#include "platform/gles3/Gl.hpp"

namespace Platform::Gles3 {

// What one drawn copy of a mesh carries: its placement and its surface.
struct MeshInstance {
  Matrix4 model{1.0f};
  Color color = Colors::white;
  // metallic, smoothness, heat ("_Heat", 0 neutral .. 1 full tint), grow
  // ("_Grow", the revealed share of the mesh's height, 1 for all of it).
  Vector4 surface{0.0f, 0.5f, 0.0f, 1.0f};
};

class GpuMesh {
 public:
  GpuMesh() = default;
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Replaces the buffers' contents. `normals` has one entry per position.
  // Refused (false, one error line) for mismatched counts or an index past
  // the positions. `dynamic` for meshes uploaded again every frame (blend
  // shapes); the staging storage is kept, so those uploads allocate nothing.
  bool upload(std::span<const Vector3> positions, std::span<const Vector3> normals,
              std::span<const uint32_t> indices, bool dynamic = false);

  GLuint vertexArray() const { return vao_; }
  GLsizei indexCount() const { return indexCount_; }
  // The lowest and highest local Y of the vertices, for the reveal by "_Grow".
  Vector2 heightRange() const { return heightRange_; }

  // Filled by the lit pass while a frame is collected, emptied when drawn.
  std::vector<MeshInstance> opaque;
  std::vector<MeshInstance> blended;

 private:
  GLuint vao_ = 0;
  GLuint vertices_ = 0;
  GLuint indices_ = 0;
  GLsizei indexCount_ = 0;
  Vector2 heightRange_{0, 0};
  std::vector<float> scratch_;
};

}  // namespace Platform::Gles3
