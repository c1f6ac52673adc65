// The whole game frame as the player plays it, with a cob of 600 and of 6,000
// seeds: the cob spins and travels its whole length past mouth-sized teeth,
// which eat the seeds as they turn past (their colliders and renderers leave
// as they go); bursts, score counter with its multiplier punch and fire
// effect, heat bar, character, drill and routines all run as content authors
// them. The 6,000-seed case reports its time per frame over the 600-seed one
// ("x600"); a frame whose cost does not grow with the seeds keeps it near 1.
//
// A cob lasts its whole travel. Its last frame ends the level and is not a
// steady frame: its allocations are left out of the count, though its time is
// not. The run then pauses while the next cob is loaded (timed on its own in
// CobLoadBench), brought in and played up to its first eaten seed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "AllocationCounter.hpp"
#include "CobWorkload.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double g_secondsPerFrame600 = 0;

// The frames a benchmark times go through here and nowhere else, so that an
// instruction count can be taken of them alone (callgrind's
// --toggle-collect='*countedTick*'), leaving out the cob loads between them.
[[gnu::noinline]] void countedTick(Platform::Scene& scene) {
  scene.tick(Bench::kFrame);
}

void BM_GameFrame(benchmark::State& state) {
  const int seeds = static_cast<int>(state.range(0));
  Bench::CobGame cob(seeds);
  GameplayTest::GameplayScene& game = cob.game;
  cob.nextCob();
  // Warm up over a whole cob so every buffer has grown to its size.
  while (game.corn() != nullptr) game.step();
  cob.nextCob();

  uint64_t allocations = 0;
  int64_t frames = 0;
  int64_t eaten = 0;
  int cobs = 0;
  Clock::duration timed{};
  uint64_t mark = Bench::allocationCount();
  Clock::time_point segment = Clock::now();
  for (auto _ : state) {
    const int before = game.corn()->Score();
    const uint64_t beforeFrame = Bench::allocationCount();
    countedTick(game.scene);
    ++frames;
    if (game.corn() == nullptr) {
      timed += Clock::now() - segment;
      state.PauseTiming();
      allocations += beforeFrame - mark;
      eaten += seeds - before;
      ++cobs;
      cob.nextCob();
      state.ResumeTiming();
      mark = Bench::allocationCount();
      segment = Clock::now();
    } else {
      eaten += game.corn()->Score() - before;
    }
  }
  timed += Clock::now() - segment;
  allocations += Bench::allocationCount() - mark;
  const double perFrame = frames ? static_cast<double>(allocations) / frames : 0.0;
  const double secondsPerFrame =
      frames ? std::chrono::duration<double>(timed).count() / static_cast<double>(frames) : 0.0;
  state.counters["allocs"] = perFrame;
  state.counters["seeds"] = seeds;
  state.counters["seeds/frame"] = frames ? static_cast<double>(eaten) / frames : 0.0;
  state.counters["cobs"] = cobs;
  if (seeds == 600) g_secondsPerFrame600 = secondsPerFrame;
  if (seeds == 6000 && g_secondsPerFrame600 > 0) {
    state.counters["x600"] = secondsPerFrame / g_secondsPerFrame600;
  }
  Bench::requireNoAllocations(state, perFrame, "a game frame eating a cob");
}
BENCHMARK(BM_GameFrame)->Arg(600)->Arg(6000);
// The same frames, a fixed number of them: two builds compared by their
// instruction counts must run the same frames, which a timed run's own choice
// of iterations does not give.
BENCHMARK(BM_GameFrame)->Name("BM_GameFrameCounted")->Arg(600)->Arg(6000)->Iterations(3000);

}  // namespace
