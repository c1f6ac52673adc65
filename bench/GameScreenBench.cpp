// One whole game frame as the player has it: the game's screen over a cob of
// 600 seeds, played by a finger held on the tap area. On top of the gameplay
// frame it carries the input and event-system pass over the held touch, the
// canvases' layout and culling pass, the tap area's wait for the release, the
// level indicator row, the score counter's label and the windows. Steady
// frames must allocate nothing.
//
// The frame in which the cob ends (the level ends, the result screen comes
// up) is not a steady frame and its allocations are left out; the run then
// pauses while the finger lifts, the result screen takes its tap, and the
// next start tap brings the next level's cob in and plays it, and the count
// goes on from its first eating frame.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "../tests/support/GameplayScene.hpp"
#include "AllocationCounter.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace {

using namespace GameplayTest;

constexpr int kRings = 30;
constexpr int kSeedsPerRing = 20;  // 600 seeds
constexpr float kFrame = 1.0f / 60.0f;

bool resultShown(const Interface& ui) {
  return ui.resultWindow->state == QUOSK::WindowsManager::WindowStates::enabled;
}

// From wherever the game is to the first eaten seed of the next cob, with
// the start tap's finger held down.
void nextCob(GameplayScene& game) {
  Interface& ui = game.ui;
  if (resultShown(ui)) {
    game.lift(0);
    Platform::UIGroup* group = ui.result->win ? ui.winGroup : ui.failGroup;
    game.runUntil([&] { return group->blocksPointer(); }, 100);
    game.tap();
    game.runUntil([&] { return !resultShown(ui); }, 100);
  }
  game.press(0);
  game.runUntil([&] { return game.corn() && game.corn()->Score() > 0; }, 200);
}

void BM_GameFrameOnTheScreenWithAFingerHeld(benchmark::State& state) {
  GameplayScene game;
  game.driver.setFrameTime(kFrame);
  game.scene.service<Platform::PhysicsWorld>().reserve(4 * kRings * kSeedsPerRing, 256);
  game.addLevel({game.cob({.rings = std::string(kRings, 's'),
                           .seedsPerRing = kSeedsPerRing,
                           .angularSpeed = 360,
                           .cornSpeed = 0.5f})});
  game.log.reset();  // the test scene's event journal allocates for every line
  game.start();
  game.buildInterface();
  game.step(3);
  game.corn()->particleSystem->main.startLifetime = 0.5f;
  nextCob(game);
  // Warm up over a whole cob so every buffer has grown to its size.
  while (!resultShown(game.ui)) game.step();
  nextCob(game);

  uint64_t allocations = 0;
  int64_t frames = 0;
  int cobs = 0;
  uint64_t mark = Bench::allocationCount();
  for (auto _ : state) {
    const uint64_t beforeFrame = Bench::allocationCount();
    game.scene.tick(kFrame);
    ++frames;
    if (resultShown(game.ui)) {
      state.PauseTiming();
      allocations += beforeFrame - mark;
      ++cobs;
      nextCob(game);
      state.ResumeTiming();
      mark = Bench::allocationCount();
    }
  }
  allocations += Bench::allocationCount() - mark;
  const double perFrame = frames ? static_cast<double>(allocations) / frames : 0.0;
  state.counters["allocs"] = perFrame;
  state.counters["cobs"] = cobs;
  Bench::requireNoAllocations(state, perFrame, "a game frame on the screen with a finger held");
}
BENCHMARK(BM_GameFrameOnTheScreenWithAFingerHeld);

}  // namespace
