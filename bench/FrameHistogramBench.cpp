// Every frame of a whole autoplayed shipped level, timed one by one, as
// `corn --headless --no-render --autoplay` plays it: the start tap, play,
// hits, each cob change (the old cob released, the next one loaded and
// brought in), the result screen and the next level's load. One iteration is
// one level, from the result screen of the one before to its own. The
// histogram of frame times is reported in counters ("<0.1ms" and up, frames
// per iteration), with the worst frame ("worst_ms") and what it was: the
// worst frame around a cob change ("cob_ms", the frames from the one before
// the change to the one after) beside the worst of the others ("other_ms").
// "allocs" counts the frames away from cob changes, levels and hits, which
// must allocate nothing; "changeAllocs" those around the changes.
// Arg: the shipped level played (0 the first, -1 the last).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "AllocationCounter.hpp"
#include "FrameWatch.hpp"
#include "game/tools/AutoplayBot.hpp"
#include "platform/input/Input.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using Corn::LevelSystem::LevelController;

constexpr std::array<double, 6> kBucketsMs{0.05, 0.1, 0.25, 0.5, 1.0, 2.0};
constexpr std::array<const char*, 7> kBucketNames{"<0.05ms", "<0.1ms", "<0.25ms", "<0.5ms",
                                                  "<1ms",    "<2ms",   ">=2ms"};

void BM_AutoplayedLevelFrames(benchmark::State& state) {
  Game::GameContent shipped;
  if (!Bench::loadShippedContent(state, shipped)) return;
  const auto count = static_cast<int>(shipped.levels.size());
  const int level = state.range(0) < 0 ? count - 1 : static_cast<int>(state.range(0));
  Game::GameContent content = shipped;
  content.levels = {shipped.levels.at(static_cast<size_t>(level))};

  std::array<int64_t, kBucketNames.size()> buckets{};
  double worst = 0, worstCob = 0, worstOther = 0;
  uint64_t allocations = 0, changeAllocations = 0;
  int64_t frames = 0, steadyFrames = 0, changeFrames = 0;
  {
    GameSupport::ShippedGame game(content, Bench::freshRecord());
    Platform::Scene& scene = *game.scene;
    Platform::Input& input = scene.service<Platform::Input>();
    LevelController& controller = *game.parts.level;
    Game::AutoplayBot bot(0.8f, 1);
    Bench::Transitions turns(controller);
    Bench::Hits hits(*game.parts.character, controller);
    bool cobEvent = false;
    bool levelDone = false;
    Platform::Connections watch;
    watch += controller.onCornSpawned.connect([&](auto*) { cobEvent = true; });
    watch += controller.onCornDone.connect([&](bool) { cobEvent = true; });
    watch += controller.onNextLevel.connect([&](int) { cobEvent = true; });
    watch += controller.onLevelComplete.connect([&](int, bool) { levelDone = true; });
    auto frame = [&] {
      bot.beforeFrame(scene, input, GameSupport::ShippedGame::kFrame);
      scene.tick(GameSupport::ShippedGame::kFrame);
    };
    // A few rounds of the level first, so every buffer and pool has grown.
    for (int round = 0; round < 3; ++round) {
      levelDone = false;
      while (!levelDone) frame();
    }
    std::vector<double> times;
    std::vector<uint8_t> changes;
    std::vector<uint8_t> quiet;
    std::vector<uint64_t> made;
    times.reserve(1 << 16);
    changes.reserve(1 << 16);
    quiet.reserve(1 << 16);
    made.reserve(1 << 16);
    for (auto _ : state) {
      levelDone = false;
      times.clear();
      changes.clear();
      quiet.clear();
      made.clear();
      while (!levelDone) {
        cobEvent = false;
        hits.beforeFrame();
        const uint64_t before = Bench::allocationCount();
        const Clock::time_point start = Clock::now();
        frame();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        made.push_back(Bench::allocationCount() - before);
        times.push_back(ms);
        changes.push_back(cobEvent ? 1 : 0);
        const bool turn = turns.take();
        const bool hit = hits.take();
        quiet.push_back(!turn && !hit ? 1 : 0);
      }
      for (size_t i = 0; i < times.size(); ++i) {
        const double ms = times[i];
        size_t b = 0;
        while (b < kBucketsMs.size() && ms >= kBucketsMs[b]) ++b;
        ++buckets[b];
        // A change shows in the frame of its event, the frame before it (the
        // load that onCornSpawned follows) and the one after.
        const bool near =
            changes[i] || (i + 1 < times.size() && changes[i + 1]) || (i > 0 && changes[i - 1]);
        worst = std::max(worst, ms);
        (near ? worstCob : worstOther) = std::max(near ? worstCob : worstOther, ms);
        if (near) {
          changeAllocations += made[i];
          ++changeFrames;
        } else if (quiet[i]) {
          allocations += made[i];
          ++steadyFrames;
        }
      }
      frames += static_cast<int64_t>(times.size());
    }
  }
  const auto iterations = static_cast<double>(state.iterations());
  for (size_t b = 0; b < buckets.size(); ++b) {
    state.counters[kBucketNames[b]] = static_cast<double>(buckets[b]) / iterations;
  }
  state.counters["level"] = level + 1;
  state.counters["frames"] = static_cast<double>(frames) / iterations;
  state.counters["worst_ms"] = worst;
  state.counters["cob_ms"] = worstCob;
  state.counters["other_ms"] = worstOther;
  const double perFrame =
      steadyFrames ? static_cast<double>(allocations) / static_cast<double>(steadyFrames) : 0.0;
  state.counters["allocs"] = perFrame;
  state.counters["changeAllocs"] =
      changeFrames ? static_cast<double>(changeAllocations) / static_cast<double>(changeFrames)
                   : 0.0;
  Bench::requireNoAllocations(state, perFrame, "a frame of an autoplayed level");
}
BENCHMARK(BM_AutoplayedLevelFrames)->Arg(0)->Arg(-1)->Unit(benchmark::kMillisecond);

}  // namespace
