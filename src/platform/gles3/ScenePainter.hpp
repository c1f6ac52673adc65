// Draws the 3D scene: for every enabled camera, lowest depth first, the mesh
// renderers and skinned mesh renderers listed in the render registry through
// the instanced lit pass, then the live particle systems as camera-facing
// quads. The first camera clears the screen to its background colour; later
// ones clear only depth, so they draw over it. Without a camera nothing 3D is
// drawn and the screen is cleared to black.
//
// A renderer without a material draws in plain white. Shader floats come
// from the renderer (its override block over its material): "_Heat" tints,
// "_Grow" reveals; a renderer that carries no "_Grow" at all is fully shown.
// Front faces are the clockwise ones, as the meshes are built.
#pragma once

#include <vector>

#include "platform/Scene.hpp"
#include "platform/gles3/LitPass.hpp"
#include "platform/gles3/MeshCache.hpp"
#include "platform/gles3/ParticlePass.hpp"

namespace Platform {
class Camera;
}

namespace Platform::Gles3 {

class ScenePainter {
 public:
  bool init();
  // Draws the scene over a `width` x `height` pixel screen; returns the draw
  // calls made.
  int paint(Scene& scene, int width, int height);

  Lighting lighting;
  MeshCache& meshes() { return meshes_; }

 private:
  void queueRenderers(Scene& scene);
  void queueParticles(Scene& scene);

  LitPass lit_;
  ParticlePass particles_;
  MeshCache meshes_;
  std::vector<Camera*> cameras_;
  int framesSincePrune_ = 0;
};

}  // namespace Platform::Gles3
