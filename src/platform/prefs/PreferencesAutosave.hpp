// Makes the frame's preference changes durable when the frame ends: a host
// that wants "saved by the end of the frame" without calling
// Preferences::save() itself asks its scene for this service once
// (scene.service<PreferencesAutosave>()). A frame without changes writes
// nothing.
#pragma once

#include "platform/Scene.hpp"
#include "platform/SceneSystem.hpp"

namespace Platform {

class PreferencesAutosave : public SceneService, public SceneSystem {
 public:
  // After every other system's frame end, so their changes are in this save.
  static constexpr int kOrder = 1000000;

  explicit PreferencesAutosave(Scene& scene);
  // The scene ending is a checkpoint too.
  ~PreferencesAutosave() override;

  void frameEnd() override;

 private:
  Scene& scene_;
};

}  // namespace Platform
