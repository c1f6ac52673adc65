// A runtime service that takes part in the frame loop (physics world, input,
// tween library, renderer). The scene calls the phase hooks in the order of
// Component.hpp; within a phase, systems run by ascending `order`. One added
// during a phase joins it only when its order comes after the running system;
// one removed during a phase leaves the others' turns as they were.
#pragma once

namespace Platform {

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // Inside each physics tick, after the components' fixedUpdate: step the
  // world, then deliver trigger contacts.
  virtual void physicsStep(float /*fixedDeltaTime*/) {}
  // Before the start hooks and frame ticks: read input, deliver pointer events.
  virtual void inputPhase() {}
  // After the frame's routines: tweens, then rendering.
  virtual void latePhase(float /*deltaTime*/) {}
  // After pending destructions: the frame is over.
  virtual void frameEnd() {}
};

// Phase order of the systems the runtime ships (lower runs first).
namespace SystemOrder {
inline constexpr int Physics = 100;
inline constexpr int Input = 100;
inline constexpr int Audio = 50;
inline constexpr int Tweens = 100;
inline constexpr int Particles = 150;
inline constexpr int Rendering = 1000;
}  // namespace SystemOrder

}  // namespace Platform
