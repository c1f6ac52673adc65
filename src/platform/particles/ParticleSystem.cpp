#include "platform/particles/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>
#include <string>

#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/Transform.hpp"
#include "platform/particles/ParticleSimulation.hpp"

namespace Platform {

namespace {

constexpr float kGravity = 9.81f;

// Four floats side by side, which the compilers we build with turn into one
// register where the machine has them and into four numbers where not.
using Lanes = float __attribute__((vector_size(16)));
static_assert(offsetof(Particle, size) == offsetof(Particle, position) + 3 * sizeof(float));
static_assert(offsetof(Particle, velocity) == offsetof(Particle, position) + sizeof(Lanes));
static_assert(offsetof(Particle, age) == offsetof(Particle, velocity) + 3 * sizeof(float));
// A frame longer than this many cycles of a looping system emits only the
// last ones: the capacity would drop the rest anyway.
constexpr int kMaxCyclesPerFrame = 64;

template <class F>
void visitDescendants(const GameObject& object, F& f) {
  for (const auto& child : object.children()) {
    for (const auto& c : child->components()) {
      if (auto* s = dynamic_cast<ParticleSystem*>(c.get())) f(*s);
    }
    visitDescendants(*child, f);
  }
}

Vector3 randomUnitVector() {
  float z = Random::range(-1.0f, 1.0f);
  float a = Random::range(0.0f, 2.0f * std::numbers::pi_v<float>);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace

template <class F>
void ParticleSystem::forEachSystem(bool withChildren, F&& f) {
  f(*this);
  if (withChildren) visitDescendants(gameObject(), f);
}

void ParticleSystem::warnNotRunning(const char* call) const {
  Log::warning(std::string("ParticleSystem '") + gameObject().name + "': " + call +
               " ignored, the system is not enabled on an active object");
}

float ParticleSystem::duration() const {
  return std::max(main.duration, minDuration);
}

int ParticleSystem::capacity() {
  int cap = std::clamp(main.maxParticles, 0, maxCapacity);
  if (cap != main.maxParticles && !capacityWarned_) warnCapacity(cap);
  if (particles_->capacity() < static_cast<size_t>(cap))
    particles_->reserve(static_cast<size_t>(cap));
  return cap;
}

void ParticleSystem::warnCapacity(int cap) {
  capacityWarned_ = true;
  Log::error("ParticleSystem '" + gameObject().name + "': maxParticles " +
             std::to_string(main.maxParticles) + " outside 0.." + std::to_string(maxCapacity) +
             ", using " + std::to_string(cap));
}

void ParticleSystem::play(bool withChildren) {
  if (!canRun("play")) return;
  forEachSystem(withChildren, [](ParticleSystem& s) {
    if (!s.isActiveAndEnabled() || s.playing_) return;
    s.playing_ = true;
    s.emitting_ = true;
    s.time_ = 0.0f;
    s.rateAccumulator_ = 0.0f;
  });
}

void ParticleSystem::stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  forEachSystem(withChildren, [behavior](ParticleSystem& s) {
    s.playing_ = false;
    s.emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) s.particles_->clear();
  });
}

void ParticleSystem::clear(bool withChildren) {
  forEachSystem(withChildren, [](ParticleSystem& s) { s.particles_->clear(); });
}

void ParticleSystem::emit(int count) {
  if (!canRun("emit") || count <= 0) return;
  const size_t cap = static_cast<size_t>(capacity());
  for (int i = 0; i < count; ++i) emitOne(nullptr, time_, cap);
}

void ParticleSystem::emit(const EmitParams& params, int count) {
  if (!canRun("emit") || count <= 0) return;
  const size_t cap = static_cast<size_t>(capacity());
  for (int i = 0; i < count; ++i) emitOne(&params, time_, cap);
}

void ParticleSystem::sampleShape(Vector3& position, Vector3& direction) const {
  position = Vector3(0);
  direction = Vector3(0, 0, 1);
  if (!shape.enabled) return;
  float radius = std::abs(shape.radius);
  if (shape.kind == ParticleShapeKind::Sphere) {
    direction = randomUnitVector();
    position = direction * radius * std::cbrt(Random::value());
    return;
  }
  // Cone: a point on the base disc; the farther out, the more the direction tilts.
  float r = std::sqrt(Random::value());
  float a = Random::range(0.0f, 2.0f * std::numbers::pi_v<float>);
  Vector3 radial(std::cos(a), std::sin(a), 0);
  position = radial * (r * radius);
  float tilt = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f)) * r;
  direction = Vector3(0, 0, std::cos(tilt)) + radial * std::sin(tilt);
}

unsigned ParticleSystem::shapeDraws() const {
  if (!shape.enabled) return 0;
  return shape.kind == ParticleShapeKind::Sphere ? 3 : 2;
}

void ParticleSystem::emitOne(const EmitParams* params, float playback, size_t cap) {
  if (particles_->size() >= cap) return;
  Vector3 position, direction;
  const bool aimed = params && params->position && params->velocity;
  if (aimed) {
    // A burst placed and aimed by its caller (a seed's, every eaten seed)
    // uses nothing of the shape; its numbers are still drawn, so that every
    // later draw, the game's included, comes out as it always has.
    Random::skip(shapeDraws());
  } else {
    sampleShape(position, direction);
  }
  if (main.simulationSpace == ParticleSimulationSpace::World && !aimed) {
    const Transform& t = transform();
    position = t.transformPoint(position);
    direction = t.transformDirection(direction);
  }
  Particle p;
  float speed = main.startSpeed.sample();
  p.position = params && params->position ? *params->position : position;
  p.velocity = params && params->velocity ? *params->velocity : direction * speed;
  if (params && params->rotation3D) p.rotation3D = *params->rotation3D;
  p.size = params && params->startSize ? *params->startSize : main.startSize.sample();
  float lifetime =
      params && params->startLifetime ? *params->startLifetime : main.startLifetime.sample();
  p.lifetime = std::max(lifetime, 0.0f);
  p.color = params && params->startColor ? *params->startColor
                                         : main.startColor.sample(playback / duration());
  particles_->push_back(p);
}

void ParticleSystem::emitFromSpan(float from, float to) {
  if (!emission.enabled) return;
  // A NaN rate would stick in the accumulator and stop emission for good.
  float rate = std::isfinite(emission.rateOverTime) ? std::max(emission.rateOverTime, 0.0f) : 0.0f;
  rateAccumulator_ += rate * (to - from);
  float whole = std::floor(rateAccumulator_);
  rateAccumulator_ -= whole;
  // Particles past the capacity would be dropped anyway; capping the count
  // first also keeps a huge rate inside int range.
  const int cap = capacity();
  int room = cap - static_cast<int>(particles_->size());
  int n = static_cast<int>(std::min(whole, static_cast<float>(std::max(room, 0))));
  for (int i = 0; i < n; ++i) emitOne(nullptr, from, static_cast<size_t>(cap));
  for (const Burst& b : emission.bursts) {
    if (b.time >= from && b.time < to) {
      for (int i = 0; i < b.count; ++i) emitOne(nullptr, b.time, static_cast<size_t>(cap));
    }
  }
}

const Vector3& ParticleSystem::localGravity(const Vector3& world) {
  // Kept while the same bits come in and neither the system's transform nor
  // a parent was written: the same arithmetic on the same inputs.
  const Transform& t = transform();
  if (!gravityKnown_ || std::memcmp(&world, &gravityWorld_.get(), sizeof(Vector3)) != 0 ||
      !t.unchangedSince(gravityAt_)) {
    gravityAt_ = Transform::changeCount();
    gravityLocal_ = glm::inverse(t.rotation()) * world;
    gravityWorld_ = world;
    gravityKnown_ = true;
  }
  return gravityLocal_;
}

void ParticleSystem::simulate(float deltaTime) {
  float dt = std::isfinite(deltaTime) ? std::max(deltaTime, 0.0f) : 0.0f;
  Vector3 gravity(0, -kGravity * main.gravityModifier, 0);
  if (main.simulationSpace == ParticleSimulationSpace::Local) gravity = localGravity(gravity);
  // Every particle moves first, the dead ones with the rest (their motion is
  // thrown away with them), so the moving loop has no branch; the dead then
  // leave in the order a single pass would have retired them: each one takes
  // the last particle's place, and that particle is looked at next.
  std::vector<Particle>& live = *particles_;
  const Vector3 fall = gravity * dt;
  size_t dead = 0;
  // Four lanes at a time: (velocity, age) += (fall, dt), then (position,
  // size) += (velocity, age) * (dt, -0). Each lane does what one number did
  // before, in the same order, so the results are the same to the bit; the
  // size gains age * -0, which is -0 for every age (never negative), and
  // adding -0 leaves every number as it was.
  const Lanes fall4 = {fall.x, fall.y, fall.z, dt};
  const Lanes dt4 = {dt, dt, dt, -0.0f};
  for (Particle& p : live) {
    Lanes placed, moving;
    std::memcpy(&moving, &p.velocity, sizeof(Lanes));
    std::memcpy(&placed, &p.position, sizeof(Lanes));
    moving += fall4;
    placed += moving * dt4;
    std::memcpy(&p.velocity, &moving, sizeof(Lanes));
    std::memcpy(&p.position, &placed, sizeof(Lanes));
    dead += moving[3] >= p.lifetime ? 1 : 0;
  }
  if (dead > 0) {
    // Over pointers, the list cut to its new length once at the end: the
    // vector's own size would be read again after every pop.
    Particle* at = live.data();
    Particle* last = at + live.size();
    while (dead > 0 && at != last) {
      if (at->age >= at->lifetime) {
        *at = *--last;
        --dead;
      } else {
        ++at;
      }
    }
    live.resize(static_cast<size_t>(last - live.data()));
  }

  if (playing_ && emitting_) {
    float cycle = duration();
    float remaining = dt;
    time_ = std::min(*time_, cycle);  // the duration may have been shortened
    for (int cycles = 0; cycles < kMaxCyclesPerFrame; ++cycles) {
      float step = std::min(remaining, cycle - time_);
      float from = time_;
      time_ += step;
      remaining -= step;
      emitFromSpan(from, time_);
      if (time_ < cycle) break;
      if (!main.loop) {
        time_ = cycle;
        emitting_ = false;
        break;
      }
      time_ = 0.0f;
      if (remaining <= 0.0f) break;
    }
  }
  if (playing_ && !emitting_ && particles_->empty()) playing_ = false;
}

void ParticleSystem::onEnable() {
  scene().service<ParticleSimulation>().systems_.push_back(this);
  if (main.playOnAwake) play(false);
}

void ParticleSystem::onDisable() {
  std::erase(scene().service<ParticleSimulation>().systems_, this);
  playing_ = false;
  emitting_ = false;
  time_ = 0.0f;
  particles_->clear();
}

}  // namespace Platform
