/*
 * Checks a mesh's arrays, weaves them into one position-and-normal stream and hands that and the
 * indices to GL, with the layout recorded in the vertex array. The checks come before any member
 * or GL change, so a refused upload leaves the earlier geometry in place. The first accepted
 * upload makes the GL objects and later ones refill them.
 */
#include "platform/gles3/GpuMesh.hpp"

#include <algorithm>
#include <string>

#include "platform/Log.hpp"

namespace Platform::Gles3 {

GpuMesh::~GpuMesh() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vertices_) glDeleteBuffers(1, &vertices_);
  if (indices_) glDeleteBuffers(1, &indices_);
}

bool GpuMesh::upload(std::span<const Vector3> positions, std::span<const Vector3> normals,
                     std::span<const uint32_t> indices, bool dynamic) {
  if (normals.size() != positions.size()) {
    Log::error("render: a mesh has " + std::to_string(positions.size()) + " vertices but " +
               std::to_string(normals.size()) + " normals; not drawn");
    return false;
  }
  // The last valid index is one below the vertex count: with 4 positions, 3 passes and 4 is
  // refused. Otherwise a draw could fetch past the end of the vertex buffer.
  for (uint32_t i : indices) {
    if (i >= positions.size()) {
      Log::error("render: a mesh index names vertex " + std::to_string(i) + " of " +
                 std::to_string(positions.size()) + "; not drawn");
      return false;
    }
  }
  std::vector<float>& interleaved = scratch_;
  interleaved.clear();
  interleaved.reserve(positions.size() * 6);
  // Starting from the first vertex instead of 0 keeps the range exact for a mesh away from the
  // origin: heights 2 and 5 give {2, 5}, not {0, 5}.
  float low = positions.empty() ? 0.0f : positions[0].y;
  float high = low;
  for (size_t i = 0; i < positions.size(); ++i) {
    const Vector3& p = positions[i];
    const Vector3& n = normals[i];
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  }
  heightRange_ = {low, high};

  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
               interleaved.data(), dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  // This binding is stored in the vertex array, so it must happen while vao_ is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  glBindVertexArray(0);
  indexCount_ = static_cast<GLsizei>(indices.size());
  return checkGl("mesh upload");
}

}  // namespace Platform::Gles3
