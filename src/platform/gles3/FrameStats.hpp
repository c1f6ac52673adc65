// The frame-stats overlay (F3): frame time, draw calls and physics step time,
// in the window's top-left corner. The host times frames; PhysicsStepTimer
// times the physics phase of the scene; the numbers shown are averages over
// the last half second, so they can be read while they change.
#pragma once

#include <chrono>
#include <climits>

#include "platform/Scene.hpp"
#include "platform/SceneSystem.hpp"
#include "platform/gles3/TextRenderer.hpp"
#include "platform/gles3/UiBatch.hpp"

namespace Platform::Gles3 {

// Measures the time spent in every system's physics step (world step and
// trigger delivery) by bracketing them: one marker runs before all physics
// systems and one after.
class PhysicsStepTimer {
 public:
  explicit PhysicsStepTimer(Scene& scene);
  ~PhysicsStepTimer();
  PhysicsStepTimer(const PhysicsStepTimer&) = delete;
  PhysicsStepTimer& operator=(const PhysicsStepTimer&) = delete;

  // Seconds spent since the last call.
  double take();

 private:
  using Clock = std::chrono::steady_clock;
  struct Marker : SceneSystem {
    PhysicsStepTimer* owner = nullptr;
    bool opens = true;
    void physicsStep(float) override;
  };
  Scene& scene_;
  Marker open_, close_;
  Clock::time_point started_;
  double spent_ = 0;
};

class FrameStats {
 public:
  bool visible = false;

  // One finished frame: its wall time, the draw calls it made, its physics time.
  void record(double frameSeconds, int drawCalls, double physicsSeconds);

  double frameMilliseconds() const { return shownFrameMs_; }
  double physicsMilliseconds() const { return shownPhysicsMs_; }
  int drawCalls() const { return lastDrawCalls_; }

  // Adds the overlay to the batch; `scale` is pixels per point.
  void draw(UiBatch& batch, TextRenderer& text, const TextureAtlas& atlas, int width, int height,
            float scale) const;

 private:
  double sumFrame_ = 0, sumPhysics_ = 0;
  int frames_ = 0;
  double shownFrameMs_ = 0, shownPhysicsMs_ = 0;
  int lastDrawCalls_ = 0;
};

}  // namespace Platform::Gles3
