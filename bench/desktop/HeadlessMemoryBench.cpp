// Resident memory of a headless run under load: the frame corn runs (the
// scene main() builds, drawn by the real renderer on the offscreen surface,
// then swapped) while every core is kept busy by a spinning thread, as when
// several headless runs share a machine. Reports the resident size after a
// warm-up and at the end, and its growth; the frames-in-flight bound (the
// renderer's fence on the frame two back) is the argument: 2 as corn runs,
// 0 without the bound, to show what it saves.
//   SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null build/corn-bench-desktop
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "game/DemoScene.hpp"
#include "platform/Scene.hpp"
#include "platform/desktop/DesktopHost.hpp"

namespace {

using namespace Platform;
using namespace Platform::Desktop;

double residentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Keeps every core busy while it lives.
class CpuHog {
 public:
  CpuHog() {
    unsigned n = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i) {
      threads_.emplace_back([this] {
        volatile unsigned long spin = 0;
        while (!stop_.load(std::memory_order_relaxed)) spin = spin + 1;
      });
    }
  }
  ~CpuHog() {
    stop_ = true;
    for (auto& t : threads_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

void BM_HeadlessResidentMemoryUnderLoad(benchmark::State& state) {
  DesktopOptions options;
  options.headless = true;
  DesktopHost host(options);
  if (!host.start()) {
    state.SkipWithError("no offscreen GL surface");
    return;
  }
  host.renderer().setFramesInFlight(static_cast<int>(state.range(0)));
  Scene scene;
  Game::buildDemoScene(scene);
  host.attach(scene);
  CpuHog hog;
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 120; ++i) {
    host.frame(dt);
    host.window().swap();
  }
  const double start = residentMegabytes();
  for (auto _ : state) {
    host.frame(dt);
    host.window().swap();
  }
  const double end = residentMegabytes();
  host.detach();
  state.counters["rss_start_mb"] = start;
  state.counters["rss_end_mb"] = end;
  state.counters["growth_pct"] = start > 0 ? 100.0 * (end - start) / start : 0.0;
}
BENCHMARK(BM_HeadlessResidentMemoryUnderLoad)
    ->Arg(Gles3::Renderer::kFramesInFlight)
    ->Arg(0)
    ->Iterations(3000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
