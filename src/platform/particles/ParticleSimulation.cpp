#include "platform/particles/ParticleSimulation.hpp"

#include "platform/particles/ParticleSystem.hpp"

namespace Platform {

ParticleSimulation::ParticleSimulation(Scene& scene) : scene_(scene) {
  systems_.reserve(64);
  scene_.addSystem(*this, SystemOrder::Particles);
}

ParticleSimulation::~ParticleSimulation() {
  scene_.removeSystem(*this);
}

void ParticleSimulation::latePhase(float deltaTime) {
  // Simulating calls no game code, so the list cannot change under the loop.
  for (ParticleSystem* s : systems_) s->simulate(deltaTime);
}

}  // namespace Platform
