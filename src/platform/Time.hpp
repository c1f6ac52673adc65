// Frame time as the scene's frame loop leaves it. Read it through
// Scene::time() (components: time()).
#pragma once

#include <cstdint>

namespace Platform {

// The frame time of runs that fix it (headless runs, recordings, replays,
// tests) when nothing says otherwise.
inline constexpr float defaultFrameTime = 1.0f / 60.0f;

struct Time {
  // Scaled duration of the current frame; inside a physics tick it is the fixed step.
  float deltaTime = 0.0f;
  // Duration of the current frame as the host measured it, before the clamp and the scale.
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  // Largest frame time the loop accepts: a stall cannot make the physics spiral.
  float maximumDeltaTime = 1.0f / 3.0f;
  // Scaled seconds since the first frame began.
  double time = 0.0;
  double unscaledTime = 0.0;
  // Scaled time of the latest physics tick.
  double fixedTime = 0.0;
  // Frames begun so far: 1 during the first frame, 0 before it.
  uint64_t frameCount = 0;
  // Physics ticks run so far.
  uint64_t physicsTickCount = 0;
  bool inPhysicsTick = false;
};

}  // namespace Platform
