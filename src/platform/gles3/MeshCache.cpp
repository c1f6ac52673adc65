/*
 * Keeps GPU copies under the address of the mesh or renderer they came from, and guards against a
 * reused address with the weak owner or the slot and generation. get() uploads only on a change,
 * while baked() uploads at each call for a mesh with blend shapes. The cache owns the returned
 * meshes, so prune() must not run while one is still queued.
 */
#include "platform/gles3/MeshCache.hpp"

#include "platform/Object.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"

namespace Platform::Gles3 {

GpuMesh* MeshCache::get(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->indices().empty()) return nullptr;
  Entry& e = shared_[mesh.get()];
  // Only addresses and lengths are compared, never contents, so changed geometry must arrive in
  // new storage or with a new count.
  bool same = !e.owner.expired() && e.vertices == mesh->vertices().data() &&
              e.normals == mesh->normals().data() && e.indices == mesh->indices().data() &&
              e.counts[0] == mesh->vertices().size() && e.counts[1] == mesh->normals().size() &&
              e.counts[2] == mesh->indices().size();
  if (!same) {
    if (!e.gpu) e.gpu = std::make_unique<GpuMesh>();
    e.owner = mesh;
    e.vertices = mesh->vertices().data();
    e.normals = mesh->normals().data();
    e.indices = mesh->indices().data();
    e.counts[0] = mesh->vertices().size();
    e.counts[1] = mesh->normals().size();
    e.counts[2] = mesh->indices().size();
    // The result is remembered, so a refused mesh is not checked and logged again at each draw.
    e.drawable = e.gpu->upload(mesh->vertices(), mesh->normals(), mesh->indices());
  }
  return e.drawable ? e.gpu.get() : nullptr;
}

GpuMesh* MeshCache::baked(const SkinnedMeshRenderer& renderer) {
  const std::shared_ptr<Mesh>& mesh = renderer.sharedMesh;
  if (!mesh || mesh->indices().empty()) return nullptr;
  // With nothing to bake, renderers of the same mesh share one GPU copy and can be instanced
  // together.
  if (mesh->blendShapeCount() == 0) return get(mesh);
  Baked& b = baked_[&renderer];
  if (!b.gpu || b.slot != renderer.slot() || b.generation != renderer.generation()) {
    b.gpu = std::make_unique<GpuMesh>();
    b.slot = renderer.slot();
    b.generation = renderer.generation();
  }
  renderer.bakeMesh(bakedVertices_, bakedNormals_);
  if (!b.gpu->upload(bakedVertices_, bakedNormals_, mesh->indices(), true)) return nullptr;
  return b.gpu.get();
}

void MeshCache::prune() {
  std::erase_if(shared_, [](const auto& kv) { return kv.second.owner.expired(); });
  std::erase_if(
      baked_, [](const auto& kv) { return !Object::alive(kv.second.slot, kv.second.generation); });
}

}  // namespace Platform::Gles3
