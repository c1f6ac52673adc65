// Loading and releasing a long cob made from the shipped recipes (see
// GameSupport::longCob) at 600, 6,000 and 60,000 seeds, as the game does: a load is
// the copy of its template and the frame that follows, a release the frame
// that destroys the copy. "load_ms" and "release_ms" per cob, each with its
// allocations; "x600" is load and release together over the 600-seed figure.
#include <benchmark/benchmark.h>

#include <chrono>

#include "AllocationCounter.hpp"
#include "FrameWatch.hpp"
#include "level/SeedController.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using Corn::LevelSystem::CornController;

double g_secondsAt600 = 0;

void BM_ShippedLongCobLoadAndRelease(benchmark::State& state) {
  Game::GameContent shipped;
  if (!Bench::loadShippedContent(state, shipped)) return;
  const int seeds = static_cast<int>(state.range(0));
  const Game::GameContent content = GameSupport::longCob(shipped, seeds);
  GameSupport::ShippedGame game(content, Bench::freshRecord());
  Platform::Scene& scene = *game.scene;
  scene.tick(GameSupport::ShippedGame::kFrame);
  const CornController* source = game.parts.level->Levels().front().cornReferences.front().get();
  const size_t count =
      source->gameObject().getComponentsInChildren<Corn::LevelSystem::SeedController>().size();
  Clock::duration load{}, release{};
  uint64_t loadAllocations = 0, releaseAllocations = 0;
  for (auto _ : state) {
    uint64_t before = Bench::allocationCount();
    Clock::time_point start = Clock::now();
    Platform::GameObject* copy = scene.instantiate(source->gameObject());
    scene.tick(GameSupport::ShippedGame::kFrame);
    load += Clock::now() - start;
    loadAllocations += Bench::allocationCount() - before;
    before = Bench::allocationCount();
    start = Clock::now();
    scene.destroy(copy);
    scene.tick(GameSupport::ShippedGame::kFrame);
    release += Clock::now() - start;
    releaseAllocations += Bench::allocationCount() - before;
  }
  const auto n = static_cast<double>(state.iterations());
  const double loadSeconds = std::chrono::duration<double>(load).count() / n;
  const double releaseSeconds = std::chrono::duration<double>(release).count() / n;
  state.counters["seeds"] = static_cast<double>(count);
  state.counters["load_ms"] = loadSeconds * 1e3;
  state.counters["release_ms"] = releaseSeconds * 1e3;
  state.counters["loadAllocs"] = static_cast<double>(loadAllocations) / n;
  state.counters["releaseAllocs"] = static_cast<double>(releaseAllocations) / n;
  if (seeds == 600) g_secondsAt600 = loadSeconds + releaseSeconds;
  if (seeds > 600 && g_secondsAt600 > 0) {
    state.counters["x600"] = (loadSeconds + releaseSeconds) / g_secondsAt600;
  }
}
BENCHMARK(BM_ShippedLongCobLoadAndRelease)
    ->Arg(600)
    ->Arg(6000)
    ->Arg(60000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
