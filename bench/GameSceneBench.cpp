// Frames of the game as shipped: the scene built from content/ with every
// component a player's frame runs (the cob of the level in play, the drill,
// the character with its pose and teeth, the trigger contacts, bursts and
// sounds of eaten seeds, the score counter, heat bar, level indicator and
// windows), played by the autoplay bot, which lifts its finger while stones
// pass. Drawing is the desktop backend's and is left out.
//
// Steady frames (a cob turning against the engaged teeth) are timed, and
// must allocate nothing, those in which the teeth engage or lift included;
// the frames between cobs and levels (loads, the result screen) run untimed.
// Cases: the shipped levels in turn; one long cob made from the shipped
// recipes at 600 and 6,000 seeds, whose time per frame must not grow with the
// seeds ("x600", the second over the first, on the scene's tick alone); and
// loading the largest shipped cob, or a long one, as the game does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "AllocationCounter.hpp"
#include "FrameWatch.hpp"
#include "character/CharacterController.hpp"
#include "game/GameScene.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/tools/AutoplayBot.hpp"
#include "level/CornController.hpp"
#include "level/LevelController.hpp"
#include "level/ObstacleController.hpp"
#include "level/SeedController.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/Scene.hpp"
#include "platform/device/Screen.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/prefs/Preferences.hpp"
#include "progress/PlayerStatistics.hpp"

namespace {

using namespace Corn::LevelSystem;

constexpr float kFrame = GameSupport::ShippedGame::kFrame;

// Whether the frame to come is a steady one: a cob turning with the teeth
// engaged.
class SteadyWatch {
 public:
  explicit SteadyWatch(LevelController& level) : level_(level) {
    eat_ = CharacterController::isEating.connect([this](bool e) { eating_ = e; });
  }
  bool steady() const {
    CornController* c = level_.Corn();
    return c && !c->destroyPending() && c->CurrentState() == CornController::State::Spin && eating_;
  }

 private:
  LevelController& level_;
  Platform::Connection eat_;
  bool eating_ = false;
};

// Plays steady frames of `content` and reports them. Frames in which the
// teeth were switched on or off ("touchAllocs") must allocate nothing, like
// every steady frame; those of a hit ("hitAllocs", see Bench::Hits) and those
// around a cob's start or end ("turnAllocs", see Bench::Transitions) may.
// Returns the time per steady frame in seconds.
double playSteadyFrames(benchmark::State& state, const Game::GameContent& content,
                        const char* what) {
  using Clock = std::chrono::steady_clock;
  GameSupport::ShippedGame game(content, Bench::freshRecord());
  Platform::Scene& scene = *game.scene;
  Game::GameSceneParts& parts = game.parts;
  // The bot at its best: it lets go for every stone, so the cobs are eaten
  // through and the steady frames are many.
  Game::AutoplayBot bot(1.0f, 1);
  Platform::Input& input = scene.service<Platform::Input>();
  auto act = [&] { bot.beforeFrame(scene, input, kFrame); };
  SteadyWatch player(*parts.level);
  // Warm up over a few levels (or the first stretch of a long cob) so every
  // buffer and pool has grown.
  for (int i = 0; i < 60 * 60; ++i) {
    act();
    scene.tick(kFrame);
  }
  uint64_t allocations = 0, touchAllocations = 0, hitAllocations = 0;
  int64_t frames = 0, touchFrames = 0, hitFrames = 0;
  Platform::Collider* teeth = parts.character->colliders.front().get();
  bool teethOn = teeth->enabled();
  int sinceSwitch = 100;
  // Teeth switched on or off join or leave the physics world at its next
  // tick, which may come a frame later: such frames count apart.
  auto watchTeeth = [&] {
    sinceSwitch = teeth->enabled() != teethOn ? 0 : sinceSwitch + 1;
    teethOn = teeth->enabled();
  };
  Bench::Hits hits(*parts.character, *parts.level);
  Bench::Transitions turns(*parts.level);
  uint64_t turnAllocations = 0;
  int64_t turnFrames = 0;
  Clock::duration timed{};
  for (auto _ : state) {
    while (!player.steady()) {
      state.PauseTiming();
      act();
      watchTeeth();
      hits.beforeFrame();
      scene.tick(kFrame);
      hits.take();
      turns.take();
      state.ResumeTiming();
    }
    act();
    watchTeeth();
    hits.beforeFrame();
    const Clock::time_point start = Clock::now();
    const uint64_t before = Bench::allocationCount();
    scene.tick(kFrame);
    const uint64_t n = Bench::allocationCount() - before;
    timed += Clock::now() - start;
    const bool hit = hits.take();
    if (turns.take()) {
      turnAllocations += n;
      ++turnFrames;
    } else if (hit) {
      hitAllocations += n;
      ++hitFrames;
    } else if (sinceSwitch < 2 || !teeth->enabled()) {
      touchAllocations += n;
      ++touchFrames;
    } else {
      allocations += n;
      ++frames;
    }
  }
  const double steady = static_cast<double>(frames + touchFrames);
  const double perFrame =
      steady > 0 ? static_cast<double>(allocations + touchAllocations) / steady : 0.0;
  state.counters["allocs"] = perFrame;
  state.counters["touchAllocs"] =
      touchFrames ? static_cast<double>(touchAllocations) / touchFrames : 0.0;
  state.counters["hitAllocs"] = hitFrames ? static_cast<double>(hitAllocations) / hitFrames : 0.0;
  state.counters["turnAllocs"] =
      turnFrames ? static_cast<double>(turnAllocations) / turnFrames : 0.0;
  state.counters["level"] = QUOSK::PlayerStats::PlayerStatistics::Level();
  Bench::requireNoAllocations(state, perFrame, what);
  const int64_t all = frames + touchFrames + hitFrames + turnFrames;
  return all ? std::chrono::duration<double>(timed).count() / static_cast<double>(all) : 0.0;
}

void BM_ShippedGameFrame(benchmark::State& state) {
  Game::GameContent content;
  if (!Bench::loadShippedContent(state, content)) return;
  playSteadyFrames(state, content, "a frame of the shipped game");
}
BENCHMARK(BM_ShippedGameFrame);

}  // namespace

namespace {

double g_secondsPerLongFrame600 = 0;

// A long cob made from the shipped recipes, as its one level: the frame must
// not grow with the seeds ("x600": the 6,000-seed frame over the 600-seed one).
void BM_ShippedLongCobFrame(benchmark::State& state) {
  Game::GameContent shipped;
  if (!Bench::loadShippedContent(state, shipped)) return;
  const int seeds = static_cast<int>(state.range(0));
  const Game::GameContent content = GameSupport::longCob(shipped, seeds);
  const double seconds = playSteadyFrames(state, content, "a frame of a long shipped cob");
  state.counters["seeds"] = seeds;
  if (seeds == 600) g_secondsPerLongFrame600 = seconds;
  if (seeds == 6000 && g_secondsPerLongFrame600 > 0) {
    state.counters["x600"] = seconds / g_secondsPerLongFrame600;
  }
}
BENCHMARK(BM_ShippedLongCobFrame)->Arg(600)->Arg(6000);

// Loading a cob of the shipped levels (or a long one from their recipes) as
// the game does in the frame a cob is brought in: a copy of its template and
// the frame that follows.
void BM_ShippedCobLoad(benchmark::State& state) {
  Game::GameContent shipped;
  if (!Bench::loadShippedContent(state, shipped)) return;
  const int seeds = static_cast<int>(state.range(0));
  const Game::GameContent content = seeds > 0 ? GameSupport::longCob(shipped, seeds) : shipped;
  GameSupport::ShippedGame game(content, Bench::freshRecord());
  Platform::Scene& scene = *game.scene;
  scene.tick(kFrame);
  const auto& levels = game.parts.level->Levels();
  // The largest cob of the shipped levels, or the long one.
  const CornController* source = nullptr;
  size_t most = 0;
  for (const auto& level : levels) {
    for (const auto& ref : level.cornReferences) {
      const size_t n = ref->gameObject().getComponentsInChildren<SeedController>().size();
      if (ref && n >= most) {
        most = n;
        source = ref.get();
      }
    }
  }
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = Bench::allocationCount();
    Platform::GameObject* copy = scene.instantiate(source->gameObject());
    scene.tick(kFrame);
    allocations += Bench::allocationCount() - before;
    state.PauseTiming();
    scene.destroy(copy);
    scene.tick(kFrame);
    state.ResumeTiming();
  }
  state.counters["seeds"] = static_cast<double>(most);
  state.counters["allocs"] =
      state.iterations() ? static_cast<double>(allocations) / state.iterations() : 0.0;
}
BENCHMARK(BM_ShippedCobLoad)->Arg(0)->Arg(600)->Arg(6000)->Unit(benchmark::kMillisecond);

}  // namespace
