// Gives the outside SDKs their turn on the main thread: at the start of every
// frame, before input, it pumps the current analytics SDK and the current
// social-network SDK, which deliver their callbacks and hand over their
// threads' log lines then. The game's scene asks for it once
// (scene.service<SdkPump>(), which Game::addAnalytics does).
#pragma once

#include "platform/Scene.hpp"
#include "platform/SceneSystem.hpp"

namespace Platform {

class SdkPump : public SceneService, public SceneSystem {
 public:
  // Ahead of input, so a callback's effects are in place before the frame's
  // pointer events and ticks.
  static constexpr int kOrder = SystemOrder::Input - 10;

  explicit SdkPump(Scene& scene);
  ~SdkPump() override;

  void inputPhase() override;

 private:
  Scene& scene_;
};

}  // namespace Platform
