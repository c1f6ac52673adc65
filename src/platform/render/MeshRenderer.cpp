/*
 * Finds the mesh to draw through the MeshFilter; a missing filter or mesh gives null.
 */
#include "platform/render/MeshRenderer.hpp"

namespace Platform {

MeshFilter* MeshRenderer::meshFilter() const {
  return getComponent<MeshFilter>();
}

const Mesh* MeshRenderer::mesh() const {
  MeshFilter* f = meshFilter();
  return f ? f->sharedMesh.get() : nullptr;
}

}  // namespace Platform
