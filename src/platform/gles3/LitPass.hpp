// Draws meshes with the lit surface shader, instanced: every copy of a mesh
// queued in a frame goes to the GPU in one glDrawElementsInstanced call (one
// more for its see-through copies), so hundreds of identical seeds cost one
// draw call. The scene renderer queues, then draws once per camera.
//
// The surface: colour, metallic and smoothness under one directional key
// light and a sky/ground ambient; "_Heat" mixes the colour toward a hot orange
// and adds a glow; "_Grow" reveals the mesh from its lowest local Y up to that
// share of its height (fragments above are not drawn). Copies whose colour is
// not opaque are drawn after the opaque ones, blended, without depth writes.
#pragma once

#include <vector>

#include "platform/Math.hpp"
#include "platform/gles3/GpuMesh.hpp"
#include "platform/gles3/ShaderProgram.hpp"

namespace Platform::Gles3 {

struct Lighting {
  // Direction the key light shines from (towards the light), world space.
  Vector3 toLight = glm::normalize(Vector3(-0.4f, 0.8f, -0.6f));
  Vector3 lightColor{1.0f, 0.97f, 0.9f};
  Vector3 skyAmbient{0.42f, 0.45f, 0.52f};
  Vector3 groundAmbient{0.22f, 0.2f, 0.18f};
  Vector3 hotColor{1.0f, 0.32f, 0.08f};
};

class LitPass {
 public:
  bool init();

  void queue(GpuMesh& mesh, const MeshInstance& instance);
  // Draws everything queued and empties the queues; returns the draw calls made.
  int draw(const Matrix4& view, const Matrix4& projection, const Lighting& lighting);
  // Drops what was queued without drawing it.
  void discard();

  size_t queuedMeshes() const { return touched_.size(); }

 private:
  int drawList(GpuMesh& mesh, std::vector<MeshInstance>& list, size_t& offset);

  ShaderProgram program_;
  GLuint instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  std::vector<GpuMesh*> touched_;
  std::vector<MeshInstance> staging_;
  GLint uViewProjection_ = -1, uCameraPosition_ = -1, uHeightRange_ = -1, uToLight_ = -1,
        uLightColor_ = -1, uSky_ = -1, uGround_ = -1, uHot_ = -1;
};

}  // namespace Platform::Gles3
