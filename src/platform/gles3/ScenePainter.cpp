/*
 * Feeds a scene's renderers and particle systems to the two 3D passes, once per camera, because
 * each pass empties its queue when it draws. Meshes go before particles so that particles are
 * tested against finished depth. Both scene services are optional: without a RenderRegistry there
 * are no cameras and the screen is black, and without a ParticleSimulation no particles are drawn.
 * Stale GPU meshes are pruned after the last camera, when no queue points at them.
 */
#include "platform/gles3/ScenePainter.hpp"

#include <algorithm>

#include "platform/particles/ParticleSimulation.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/RenderRegistry.hpp"
#include "platform/render/Shader.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"

namespace Platform::Gles3 {

namespace {

// A renderer without a material keeps the MeshInstance defaults for colour, metallic and
// smoothness. The property ids are looked up once and kept.
MeshInstance instanceOf(const Platform::Renderer& r) {
  static const int heat = Shader::propertyToId("_Heat");
  static const int grow = Shader::propertyToId("_Grow");
  MeshInstance m;
  m.model = r.transform().localToWorldMatrix();
  const Material* material = r.sharedMaterial().get();
  if (material) {
    m.color = material->color;
    m.surface.x = material->metallic;
    m.surface.y = material->smoothness;
  }
  m.surface.z = r.effectiveFloat(heat);
  // When neither an override nor the material carries the grow value, the mesh counts as fully
  // revealed, whatever effectiveFloat() would return for it.
  bool carriesGrow = r.propertyOverrides().has(grow) || (material && material->hasFloat(grow));
  m.surface.w = carriesGrow ? r.effectiveFloat(grow) : 1.0f;
  return m;
}

}  // namespace

bool ScenePainter::init() {
  cameras_.reserve(8);
  return lit_.init() && particles_.init();
}

void ScenePainter::queueRenderers(Scene& scene) {
  auto* registry = scene.findService<RenderRegistry>();
  if (!registry) return;
  for (Platform::Renderer* r : registry->renderers()) {
    // Stays null for other kinds of renderer, a missing filter or a mesh the cache cannot draw,
    // and the renderer is then skipped.
    GpuMesh* gpu = nullptr;
    if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
      MeshFilter* filter = mr->meshFilter();
      if (filter) gpu = meshes_.get(filter->sharedMesh);
    } else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(r)) {
      gpu = meshes_.baked(*sr);
    }
    if (gpu) lit_.queue(*gpu, instanceOf(*r));
  }
}

void ScenePainter::queueParticles(Scene& scene) {
  auto* simulation = scene.findService<ParticleSimulation>();
  if (!simulation) return;
  for (ParticleSystem* system : simulation->systems()) {
    if (system->particleCount() == 0) continue;
    // Local particles are placed relative to their system and need its matrix; the others are used
    // as world positions unchanged.
    bool local = system->main.simulationSpace == ParticleSimulationSpace::Local;
    Matrix4 toWorld = local ? system->transform().localToWorldMatrix() : Matrix4(1.0f);
    // Sizes follow the system's scale too when it simulates in its own space.
    float scale = local ? glm::length(Vector3(toWorld[0])) : 1.0f;
    Color tint = system->material ? system->material->color : Colors::white;
    for (const Particle& p : system->particles()) {
      ParticleInstance q;
      q.position = local ? Vector3(toWorld * Vector4(p.position, 1.0f)) : p.position;
      // The scale is the length of the matrix's first column, so an X scale of 2 turns size 0.5
      // into 1.
      q.size = p.size * scale;
      q.color = p.color * tint;
      particles_.queue(q);
    }
  }
}

int ScenePainter::paint(Scene& scene, int width, int height) {
  glViewport(0, 0, width, height);
  // glClear leaves the depth buffer alone while depth writes are off, so they are enabled before
  // any clear.
  glDepthMask(GL_TRUE);
  cameras_.clear();
  if (auto* registry = scene.findService<RenderRegistry>()) {
    for (Camera* c : registry->cameras()) cameras_.push_back(c);
  }
  // Lower depth draws first and higher depth over it; a stable sort keeps cameras of equal depth
  // in registry order.
  std::stable_sort(cameras_.begin(), cameras_.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  if (cameras_.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return 0;
  }
  int calls = 0;
  bool first = true;
  for (Camera* camera : cameras_) {
    if (first) {
      const Color& bg = camera->backgroundColor;
      glClearColor(bg.r, bg.g, bg.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      first = false;
    } else {
      // Later cameras keep the picture so far but clear its depth, so earlier geometry cannot hide
      // theirs.
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    Matrix4 view = camera->worldToCameraMatrix();
    Matrix4 projection = camera->projectionMatrix();
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise triangles face front here, the reverse of GL's default; a mesh wound the other way
    // would show its inside.
    glFrontFace(GL_CW);
    queueRenderers(scene);
    calls += lit_.draw(view, projection, lighting);
    glDisable(GL_CULL_FACE);
    queueParticles(scene);
    calls += particles_.draw(view, projection);
  }
  // This counts calls that had a camera, not cameras, so pruning comes at every 120th such call.
  if (++framesSincePrune_ >= 120) {
    meshes_.prune();
    framesSincePrune_ = 0;
  }
  return calls;
}

}  // namespace Platform::Gles3
