// The undrawn run loop: frames of the scene with nothing drawn, each the fixed
// frame time long, as fast as the processor runs them, with the run tools
// around every frame. `corn --headless --no-render` and the determinism
// check (corn-replay-check) both run the game through it, so the check
// replays exactly what the executable plays.
#pragma once

#include <functional>
#include <string>

#include "platform/Time.hpp"

namespace Platform {
class Scene;
}

namespace Game {

class RunTools;

struct UndrawnRun {
  float frameTime = Platform::defaultFrameTime;
  int frames = 0;      // stop after this many frames; 0: when the tools are done
  bool stats = false;  // time each frame and fill `summary`
  int width = 540;     // the screen size the interface lays out for
  int height = 960;
  // Checked before each frame; true ends the run (a signal, say).
  std::function<bool()> interrupted;
  // Called after each frame; a scene it returns (already attached to the
  // tools) is run from the next frame on in place of the one before, as
  // content reloaded while the game runs does. The frame count goes on.
  std::function<Platform::Scene*()> afterFrame;
};

// Attaches `tools` (already opened) to `scene` and runs frames until
// `run.frames`, the tools' end or an interruption. With `run.stats` the
// frame-time summary goes to `summary`. The tools are not finished: the
// caller writes their outputs and reports what failed.
void runUndrawn(Platform::Scene& scene, RunTools& tools, const UndrawnRun& run,
                std::string* summary = nullptr);

}  // namespace Game
