// Draws a mesh whose vertices are moved by blend shapes: one weight per blend
// shape of the shared mesh, where 100 applies a shape's offsets in full and 0
// not at all (weights outside 0..100 extrapolate). Weights are kept by the
// renderer, not the mesh, so renderers sharing a mesh pose it independently;
// a weight never set reads 0.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Mesh.hpp"
#include "platform/render/Renderer.hpp"

namespace Platform {

class SkinnedMeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> sharedMesh;

  // An index with no blend shape in the shared mesh logs an error line; the
  // read then gives 0 and the write is ignored.
  float getBlendShapeWeight(int index) const;
  void setBlendShapeWeight(int index, float weight);

  // The shared mesh's vertices and normals with the weighted offsets applied
  // (normals renormalized). Empty without a mesh. Reuses the vectors' storage.
  void bakeMesh(std::vector<Vector3>& vertices, std::vector<Vector3>& normals) const;

 private:
  bool checkIndex(int index, const char* what) const;
  std::vector<float> weights_;
};

}  // namespace Platform
