// Steps every live particle system once a frame, in the late phase after the
// frame's routines and tweens and before rendering, with the scaled frame
// time. It also lists the live systems (enabled on active objects, in the
// order they were enabled) for the renderer.
#pragma once

#include <span>
#include <vector>

#include "platform/Scene.hpp"
#include "platform/SceneSystem.hpp"

namespace Platform {

class ParticleSystem;

class ParticleSimulation : public SceneService, public SceneSystem {
 public:
  explicit ParticleSimulation(Scene& scene);
  ~ParticleSimulation() override;

  std::span<ParticleSystem* const> systems() const { return systems_; }

  void latePhase(float deltaTime) override;

 private:
  friend class ParticleSystem;
  Scene& scene_;
  std::vector<ParticleSystem*> systems_;
};

}  // namespace Platform
