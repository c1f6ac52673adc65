// One whole game frame while a cob of 600 seeds spins past the engaged teeth
// and is eaten: every physics tick with the cob, the drill and the trigger
// contacts, the seeds' hits, bursts and score events, the level's heat model
// and events with the score counter and the heat bar that follow them, the
// character's animation, the routines and the particles. Steady-state frames
// must allocate nothing.
//
// A cob lasts a few hundred frames. Its last frame ends the level (the cob
// is released, its subscriptions dropped) and is not a steady frame: its
// allocations are left out of the count, though its time is not; the frames
// before it count. The run then
// pauses while the next cob is loaded, brought in and played, and the count
// goes on from its first eating frame.
//
// This is the earlier measure of the frame: its teeth are a wall across the
// cob and its timed cobs burst particles that live 5 s. GameFrameBench
// measures the frame as it is played; this one stays to compare figures with
// builds from before that benchmark.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "../tests/support/GameplayScene.hpp"
#include "AllocationCounter.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextLabel.hpp"
#include "ui/HeatBar.hpp"
#include "ui/ScoreCounter.hpp"

namespace {

using namespace GameplayTest;

constexpr int kRings = 30;
constexpr int kSeedsPerRing = 20;  // 600 seeds
constexpr float kFrame = 1.0f / 60.0f;

// The score counter and the heat bar over `level`, subscribed before it
// comes alive, as in the gameplay scene.
void addInterface(GameplayScene& game, LevelController& level) {
  Platform::GameObject* ui = game.scene.createObject("interface");
  ui->setActive(false);
  auto* counter = ui->addComponent<Corn::UI::ScoreCounter>();
  counter->levelController = &level;
  counter->_cornToUpMultiplier = 10;
  counter->scoreValue =
      game.scene.createObject("score", &ui->transform())->addComponent<Platform::TextLabel>();
  Platform::GameObject* holder = game.scene.createObject("multiplier", &ui->transform());
  holder->setActive(false);
  counter->_multiplierHolder = holder->addComponent<Platform::TextLabel>();
  counter->_bar = game.scene.createObject("bar", &ui->transform())->addComponent<Platform::Image>();
  counter->_checkMark =
      game.scene.createObject("check", &ui->transform())->addComponent<Platform::Image>();
  auto* heat = ui->addComponent<Assets::Code::UI::HeatBar>();
  heat->levelController = &level;
  heat->bar = game.scene.createObject("heat", &ui->transform())->addComponent<Platform::Image>();
  heat->heatGradient = Platform::Gradient({{Platform::Colors::white, 0.0f}}, {{1.0f, 0.0f}});
  ui->setActive(true);
}

// Loads the next cob (the level repeats) and plays it up to its first ring.
void nextCob(GameplayScene& game) {
  if (game.corn() == nullptr) game.level->LoadNextCorn();
  game.appear();
  game.play();
  game.runUntil([&] { return game.corn()->Score() > 0; }, 100);
}

void BM_GameFrameEatingA600SeedCob(benchmark::State& state) {
  GameplayScene game;
  game.driver.setFrameTime(kFrame);
  game.scene.service<Platform::PhysicsWorld>().reserve(4 * kRings * kSeedsPerRing, 256);
  game.addLevel({game.cob({.rings = std::string(kRings, 's'),
                           .seedsPerRing = kSeedsPerRing,
                           .angularSpeed = 360,
                           .cornSpeed = 0.5f})});
  game.log.reset();  // the test scene's event journal allocates for every line
  game.start([&](LevelController& level) { addInterface(game, level); });
  game.corn()->particleSystem->main.startLifetime = 0.5f;
  nextCob(game);
  // Warm up over a whole cob so every buffer has grown to its size.
  while (game.corn() != nullptr) game.step();
  nextCob(game);

  uint64_t allocations = 0;
  int64_t frames = 0;
  int64_t eaten = 0;
  int cobs = 0;
  uint64_t mark = Bench::allocationCount();
  for (auto _ : state) {
    const int before = game.corn()->Score();
    const uint64_t beforeFrame = Bench::allocationCount();
    game.scene.tick(kFrame);
    ++frames;
    if (game.corn() == nullptr) {
      state.PauseTiming();
      allocations += beforeFrame - mark;
      eaten += kRings * kSeedsPerRing - before;
      ++cobs;
      nextCob(game);
      state.ResumeTiming();
      mark = Bench::allocationCount();
    } else {
      eaten += game.corn()->Score() - before;
    }
  }
  allocations += Bench::allocationCount() - mark;
  const double perFrame = frames ? static_cast<double>(allocations) / frames : 0.0;
  state.counters["allocs"] = perFrame;
  state.counters["seeds/frame"] = frames ? static_cast<double>(eaten) / frames : 0.0;
  state.counters["cobs"] = cobs;
  Bench::requireNoAllocations(state, perFrame, "a game frame eating a cob of 600 seeds");
}
BENCHMARK(BM_GameFrameEatingA600SeedCob);

}  // namespace
