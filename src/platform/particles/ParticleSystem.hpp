// A particle emitter simulated on the CPU: it emits over time and in bursts
// while it plays, and on request (emit) at any time; every frame the scene's
// ParticleSimulation ages, moves and retires its particles. The renderer reads
// particles() to draw them.
//
// Playback. play() starts a stopped system from the beginning of its duration
// (a playing one just goes on) and, with children, every particle system on
// the objects below it. A looping system plays until stop(); a non-looping one
// stops emitting at the end of its duration and stops playing once its last
// particle has died. stop() ends emission at once; StopEmitting lets the live
// particles finish their lives, StopEmittingAndClear removes them too. Live
// particles are simulated whether or not the system plays, so particles made
// with emit() on a stopped system live out their lives.
//
// A system works only while it is enabled on an active object: play() and
// emit() elsewhere do nothing (with a warning line when called directly), and
// disabling it stops it and removes its particles. Enabling it plays it when
// main.playOnAwake is set.
//
// Capacity. main.maxParticles bounds the live particles (at most 100,000);
// emissions beyond it are dropped. The storage is reserved at the first
// emission after the bound changed, so a running system allocates nothing.
//
// Spaces. In Local simulation space particle positions and velocities are
// relative to the system's transform (they move with it); in World space they
// are world values. Emit parameters are taken in the simulation space.
//
// Copies (instantiate) take the settings, not the particles or the playback.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/particles/ParticleValues.hpp"
#include "platform/render/Material.hpp"

namespace Platform {

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleSimulationSpace { Local, World };
enum class ParticleShapeKind {
  Cone,    // from a disc of `radius` facing +Z, spreading up to `angle` degrees outward
  Sphere,  // from inside a sphere of `radius`, straight outward
};

// What a frame changes sits in the first 32 bytes, as two rows of four that
// the frame's step reads and writes whole: position and size, velocity and age.
struct Particle {
  Vector3 position{0, 0, 0};
  float size = 1.0f;
  Vector3 velocity{0, 0, 0};
  float age = 0.0f;             // seconds lived
  Vector3 rotation3D{0, 0, 0};  // Euler degrees
  float lifetime = 1.0f;        // seconds it lives in all
  Color color = Colors::white;
};

class ParticleSystem : public Component {
 public:
  struct MainModule {
    float duration = 5.0f;  // seconds of one cycle; at least 0.05
    bool loop = true;
    ParticleValue startLifetime = 5.0f;
    ParticleValue startSpeed = 5.0f;
    ParticleValue startSize = 1.0f;
    ParticleColor startColor;
    // Multiple of a gravity of 9.81 downwards (world -Y).
    float gravityModifier = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool playOnAwake = true;
    int maxParticles = 1000;
  };

  struct Burst {
    float time = 0.0f;  // seconds into each cycle
    int count = 1;
  };

  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second while playing
    std::vector<Burst> bursts;
  };

  struct ShapeModule {
    bool enabled = true;  // off: from the origin along +Z
    ParticleShapeKind kind = ParticleShapeKind::Cone;
    float radius = 1.0f;
    float angle = 25.0f;
  };

  // Per-emission overrides; what is left unset comes from the modules.
  struct EmitParams {
    std::optional<Vector3> position;
    std::optional<Vector3> rotation3D;
    std::optional<Vector3> velocity;
    std::optional<float> startSize;
    std::optional<float> startLifetime;
    std::optional<Color> startColor;
  };

  static constexpr int maxCapacity = 100000;
  static constexpr float minDuration = 0.05f;

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other) = default;

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  // How the renderer draws the particles; null draws plain camera-facing quads.
  std::shared_ptr<Material> material;

  void play(bool withChildren = true);
  void stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void clear(bool withChildren = true);
  // Emits `count` particles now, as the shape and main settings make them.
  void emit(int count);
  void emit(const EmitParams& params, int count);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  // Playing, or particles still alive.
  bool isAlive() const { return playing_ || !particles_->empty(); }
  int particleCount() const { return static_cast<int>(particles_->size()); }
  // Seconds into the current cycle.
  float playbackTime() const { return time_; }
  std::span<const Particle> particles() const { return *particles_; }

  // One frame of `deltaTime` seconds: ages and moves the particles, retires
  // the dead, then emits what the playback calls for. ParticleSimulation calls
  // it for every live system once a frame.
  void simulate(float deltaTime);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  template <class F>
  void forEachSystem(bool withChildren, F&& f);
  bool canRun(const char* call) const {
    if (isActiveAndEnabled()) return true;
    warnNotRunning(call);
    return false;
  }
  // The warnings, out of line: their checks run at every emission.
  [[gnu::cold, gnu::noinline]] void warnNotRunning(const char* call) const;
  int capacity();
  [[gnu::cold, gnu::noinline]] void warnCapacity(int cap);
  float duration() const;
  // `playback`: seconds into the cycle the particle is born at; `cap`: what
  // capacity() gave, asked once per emission rather than per particle.
  void emitOne(const EmitParams* params, float playback, size_t cap);
  void emitFromSpan(float from, float to);
  void sampleShape(Vector3& position, Vector3& direction) const;
  // How many random numbers sampleShape draws.
  unsigned shapeDraws() const;
  // Gravity in a Local system's own space.
  const Vector3& localGravity(const Vector3& world);

  // The live simulation; a copy starts with none, stopped.
  RuntimeState<std::vector<Particle>> particles_;
  RuntimeState<bool> playing_{false};
  RuntimeState<bool> emitting_{false};
  RuntimeState<bool> capacityWarned_{false};
  RuntimeState<float> time_{0.0f};
  RuntimeState<float> rateAccumulator_{0.0f};
  // localGravity's last answer, for the world gravity it was given, derived
  // when the transforms' change count was gravityAt_.
  RuntimeState<bool> gravityKnown_{false};
  RuntimeState<uint64_t> gravityAt_{0};
  RuntimeState<Vector3> gravityWorld_{Vector3(0)};
  RuntimeState<Vector3> gravityLocal_{Vector3(0)};
};

}  // namespace Platform
