#include "game/tools/UndrawnRun.hpp"

#include <chrono>
#include <cstddef>

#include "game/tools/RunTools.hpp"
#include "platform/FrameTimes.hpp"
#include "platform/Scene.hpp"
#include "platform/device/Screen.hpp"

namespace Game {

void runUndrawn(Platform::Scene& scene, RunTools& tools, const UndrawnRun& run,
                std::string* summary) {
  using Clock = std::chrono::steady_clock;
  tools.attach(scene);
  Platform::Screen::setSize(run.width, run.height);
  // Frame times only for stats: their reserve (8 MB) fills a page at a time
  // over a million frames, which a long run without stats would see as memory
  // growing for no use.
  Platform::FrameTimes times(run.stats ? size_t{1} << 20 : 2);
  Platform::Scene* current = &scene;
  for (int frame = 0; run.frames == 0 || frame < run.frames; ++frame) {
    if (run.interrupted && run.interrupted()) break;
    const Clock::time_point begin = Clock::now();
    tools.beforeFrame();
    current->tick(run.frameTime);
    tools.afterFrame();
    if (run.stats) times.record(std::chrono::duration<double>(Clock::now() - begin).count());
    if (tools.done()) break;
    if (run.afterFrame) {
      if (Platform::Scene* next = run.afterFrame()) current = next;
    }
  }
  if (run.stats && summary) *summary = times.summary();
}

}  // namespace Game
