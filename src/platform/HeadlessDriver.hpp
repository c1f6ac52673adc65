// Runs a scene frame by frame with a fixed frame time, with no window: what
// tests, tools and headless runs of the game use. Input for these runs is
// injected through input() before a step.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Scene.hpp"
#include "platform/Time.hpp"
#include "platform/input/Input.hpp"

namespace Platform {

class HeadlessDriver {
 public:
  explicit HeadlessDriver(Scene& scene, float frameTime = defaultFrameTime)
      : scene_(scene), frameTime_(frameTime) {}

  float frameTime() const { return frameTime_; }
  void setFrameTime(float seconds) { frameTime_ = seconds; }

  // Runs `frames` frames.
  void step(int frames = 1);
  // Runs frames until at least `seconds` of unscaled time have passed.
  void runFor(float seconds);
  // Runs frames until `done` holds (checked after each frame) or `maxFrames`
  // have run; returns whether it held.
  bool runUntil(const std::function<bool()>& done, int maxFrames);

  Scene& scene() { return scene_; }
  // The scene's input service: feed touches, mouse and keys here, then step;
  // each step's input phase takes what was fed since the previous one.
  Input& input() { return scene_.service<Input>(); }

 private:
  Scene& scene_;
  float frameTime_;
};

}  // namespace Platform
