// The GPU copies of the scene's meshes. A shared mesh is uploaded once, on
// its first draw, and again when its geometry was replaced (setData hands the
// mesh new storage); a mesh whose last owner is gone is dropped at the next
// prune. Blend-shaped meshes are baked per renderer and uploaded every frame
// they are drawn.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gles3/GpuMesh.hpp"
#include "platform/render/Mesh.hpp"

namespace Platform {
class SkinnedMeshRenderer;
}

namespace Platform::Gles3 {

class MeshCache {
 public:
  // The GPU mesh of a shared mesh, or null when it cannot be drawn.
  GpuMesh* get(const std::shared_ptr<Mesh>& mesh);
  // A GPU mesh with this renderer's blend-shaped pose, or null.
  GpuMesh* baked(const SkinnedMeshRenderer& renderer);
  // Drops the copies of meshes and renderers that no longer exist.
  void prune();
  size_t size() const { return shared_.size() + baked_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Mesh> owner;
    const void* vertices = nullptr;
    const void* normals = nullptr;
    const void* indices = nullptr;
    size_t counts[3] = {0, 0, 0};
    bool drawable = false;
    std::unique_ptr<GpuMesh> gpu;
  };
  struct Baked {
    uint32_t slot = 0;
    uint32_t generation = 0;
    std::unique_ptr<GpuMesh> gpu;
  };

  std::unordered_map<const Mesh*, Entry> shared_;
  std::unordered_map<const SkinnedMeshRenderer*, Baked> baked_;
  std::vector<Vector3> bakedVertices_, bakedNormals_;
};

}  // namespace Platform::Gles3
