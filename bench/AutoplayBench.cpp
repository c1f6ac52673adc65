// Whole frames of the assembled game as `corn --headless --no-render
// --autoplay` runs them: shipped level 1, played over and over by the
// autoplay bot through pointer input only, nothing drawn. Every frame is timed
// (start taps, play, hits, the result screen, cob loads), so "fps" is what a
// headless run of level 1 reaches on one core. Frames that start or end a cob
// or a level may allocate and are counted apart ("turnAllocs"), as are the
// frames of a hit ("hitAllocs", see Bench::Hits); every other frame must
// allocate nothing ("allocs").
#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocationCounter.hpp"
#include "FrameWatch.hpp"
#include "game/tools/AutoplayBot.hpp"
#include "platform/input/Input.hpp"

namespace {

void BM_AutoplayLevel1(benchmark::State& state) {
  Game::GameContent shipped;
  if (!Bench::loadShippedContent(state, shipped)) return;
  const Game::GameContent content = GameSupport::firstLevelOnly(shipped);
  uint64_t allocations = 0, turnAllocations = 0, hitAllocations = 0;
  int64_t frames = 0, turnFrames = 0, hitFrames = 0;
  int finished = 0;
  {
    GameSupport::ShippedGame game(content, Bench::freshRecord());
    Platform::Scene& scene = *game.scene;
    Platform::Input& input = scene.service<Platform::Input>();
    Game::AutoplayBot bot(0.8f, 1);
    Bench::Transitions turns(*game.parts.level);
    Bench::Hits hits(*game.parts.character, *game.parts.level);
    auto levelDone = Corn::LevelSystem::LevelController::LevelFinished.connect(
        [&](bool, int, int) { ++finished; });
    // Warm up over a few rounds of the level so every buffer and pool has grown.
    while (finished < 3) {
      bot.beforeFrame(scene, input, GameSupport::ShippedGame::kFrame);
      scene.tick(GameSupport::ShippedGame::kFrame);
    }
    finished = 0;
    turns.take();
    for (auto _ : state) {
      hits.beforeFrame();
      const uint64_t before = Bench::allocationCount();
      bot.beforeFrame(scene, input, GameSupport::ShippedGame::kFrame);
      scene.tick(GameSupport::ShippedGame::kFrame);
      const uint64_t n = Bench::allocationCount() - before;
      const bool turn = turns.take();
      const bool hit = hits.take();
      if (turn) {
        turnAllocations += n;
        ++turnFrames;
      } else if (hit) {
        hitAllocations += n;
        ++hitFrames;
      } else {
        allocations += n;
        ++frames;
      }
    }
  }
  const double perFrame = frames ? static_cast<double>(allocations) / frames : 0.0;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs"] = perFrame;
  state.counters["turnAllocs"] =
      turnFrames ? static_cast<double>(turnAllocations) / turnFrames : 0.0;
  state.counters["hitAllocs"] = hitFrames ? static_cast<double>(hitAllocations) / hitFrames : 0.0;
  state.counters["levels"] = finished;
  Bench::requireNoAllocations(state, perFrame, "an autoplayed frame of level 1");
}
BENCHMARK(BM_AutoplayLevel1);

}  // namespace
