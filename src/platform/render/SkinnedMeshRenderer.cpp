/*
 * Stores blend shape weights and bakes them into copies of the shared mesh's vertices and normals.
 * Both weight accessors go through checkIndex(), while bakeMesh() reads the stored weights
 * directly and leaves the mesh unchanged.
 */
#include "platform/render/SkinnedMeshRenderer.hpp"

#include <algorithm>
#include <string>

#include "platform/GameObject.hpp"
#include "platform/Log.hpp"

namespace Platform {

bool SkinnedMeshRenderer::checkIndex(int index, const char* what) const {
  int count = sharedMesh ? sharedMesh->blendShapeCount() : 0;
  if (index >= 0 && index < count) return true;
  Log::error(std::string("SkinnedMeshRenderer on '") + gameObject().name + "': " + what +
             " of blend shape " + std::to_string(index) + ", the mesh has " +
             std::to_string(count));
  return false;
}

float SkinnedMeshRenderer::getBlendShapeWeight(int index) const {
  if (!checkIndex(index, "weight read")) return 0.0f;
  size_t i = static_cast<size_t>(index);
  // The list grows on writes, so a valid index can lie past its end.
  return i < weights_.size() ? weights_[i] : 0.0f;
}

void SkinnedMeshRenderer::setBlendShapeWeight(int index, float weight) {
  if (!checkIndex(index, "weight write")) return;
  size_t i = static_cast<size_t>(index);
  if (weights_.size() <= i) weights_.resize(i + 1, 0.0f);
  weights_[i] = weight;
}

void SkinnedMeshRenderer::bakeMesh(std::vector<Vector3>& vertices,
                                   std::vector<Vector3>& normals) const {
  vertices.clear();
  normals.clear();
  if (!sharedMesh) return;
  const Mesh& m = *sharedMesh;
  vertices.assign(m.vertices().begin(), m.vertices().end());
  normals.assign(m.normals().begin(), m.normals().end());
  // sharedMesh can be replaced by one with fewer shapes, so leftover weights are cut off here.
  size_t shapes = std::min(weights_.size(), static_cast<size_t>(m.blendShapeCount()));
  bool moved = false;
  for (size_t s = 0; s < shapes; ++s) {
    // A weight of 50 adds half of the offset.
    float w = weights_[s] / 100.0f;
    if (w == 0.0f) continue;
    const BlendShape& b = *m.blendShape(static_cast<int>(s));
    for (size_t v = 0; v < vertices.size(); ++v) vertices[v] += b.deltaVertices[v] * w;
    if (!b.deltaNormals.empty()) {
      for (size_t v = 0; v < normals.size(); ++v) normals[v] += b.deltaNormals[v] * w;
      // If no applied shape changes normals, they stay exactly as copied and are not renormalized.
      moved = true;
    }
  }
  if (!moved) return;
  for (Vector3& n : normals) {
    float len = glm::length(n);
    // A normal cancelled out to zero length is left as it is, avoiding a division by 0.
    if (len > 0) n /= len;
  }
}

}  // namespace Platform
