// One frame of the game as shipped: the scene built from content/ with every
// component a player's frame runs (the cob of the level in play, the drill,
// the character with its pose and teeth, the trigger contacts, bursts and
// sounds of eaten seeds, the score counter, heat bar, level indicator and
// windows), driven by a finger that lifts while stones pass. Drawing is the
// desktop backend's and is left out. Steady frames (a cob turning against
// the engaged teeth) must allocate nothing; the frames between cobs and
// levels (loads, the result screen) run untimed and uncounted.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.hpp"
#include "character/CharacterController.hpp"
#include "game/GameScene.hpp"
#include "game/content/ContentLoader.hpp"
#include "level/CornController.hpp"
#include "level/LevelController.hpp"
#include "level/ObstacleController.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/Scene.hpp"
#include "platform/device/Screen.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/Preferences.hpp"
#include "progress/PlayerStatistics.hpp"

namespace {

using namespace Corn::LevelSystem;

constexpr float kFrame = 1.0f / 60.0f;

class Player {
 public:
  Player(Platform::Scene& scene, const Game::GameContent& content, LevelController& level)
      : scene_(scene), content_(content), level_(level) {
    eat_ = CharacterController::isEating.connect([this](bool e) { eating_ = e; });
  }

  // True while the frame to come is a steady one: a cob turning with the
  // teeth engaged.
  bool steady() const {
    CornController* c = level_.Corn();
    return c && !c->destroyPending() && c->CurrentState() == CornController::State::Spin &&
           eating_;
  }

  // The finger for the next frame.
  void act() { decide(); }

 private:
  void decide() {
    CornController* c = level_.Corn();
    const bool ready = c && !c->destroyPending() && c->IsReady();
    if (!ready) {
      // The start tap, or the result screen's tap: a short press now and then.
      if (++idle_ % 30 == 0) press();
      else if (down_) release();
      return;
    }
    idle_ = 0;
    if (c != seen_.get()) {
      seen_ = c;
      obstacles_.clear();
      for (auto* o : c->gameObject().getComponentsInChildren<ObstacleController>()) {
        obstacles_.emplace_back(o);
      }
    }
    bool stone = false;
    for (const auto& o : obstacles_) {
      if (!o) continue;
      const float x = o->transform().position().x;
      stone = stone || (x > content_.placement.mouth.x - 0.3f && x < content_.placement.mouth.x + 0.2f);
    }
    heldWithoutEating_ = down_ && !eating_ ? heldWithoutEating_ + 1 : 0;
    const bool hold = !stone && heldWithoutEating_ < 30;
    if (hold && !down_) press();
    if (!hold && down_) release();
  }

  void press() {
    scene_.service<Platform::Input>().touchBegan(0, {270, 420});
    down_ = true;
  }
  void release() {
    scene_.service<Platform::Input>().touchEnded(0, {270, 420});
    down_ = false;
  }

  Platform::Scene& scene_;
  const Game::GameContent& content_;
  LevelController& level_;
  Platform::Connection eat_;
  std::vector<Platform::Ref<ObstacleController>> obstacles_;
  Platform::Ref<CornController> seen_;
  bool eating_ = false;
  bool down_ = false;
  int idle_ = 0;
  int heldWithoutEating_ = 0;
};

void BM_ShippedGameFrame(benchmark::State& state) {
  Game::GameContent content;
  Game::ContentProblems problems;
  if (!Game::loadContent(std::string(CORN_SOURCE_DIR) + "/content", content, problems)) {
    state.SkipWithError(problems.lines().front().c_str());
    return;
  }
  Platform::Preferences::deleteAll();
  QUOSK::PlayerStats::PlayerStatistics::resetForTests();
  Platform::Screen::setSize(540, 960);
  {
    Platform::Scene scene;
    Game::GameSceneParts parts = Game::buildGameScene(scene, content);
    Player player(scene, content, *parts.level);
    // Warm up over a few levels so every buffer and pool has grown.
    for (int i = 0; i < 60 * 60; ++i) {
      player.act();
      scene.tick(kFrame);
    }
    uint64_t allocations = 0, touchAllocations = 0;
    int64_t frames = 0, touchFrames = 0;
    Platform::Collider* teeth = parts.character->colliders.front().get();
    bool teethOn = teeth->enabled();
    int sinceSwitch = 100;
    // Teeth switched on or off are built anew by the physics world at its
    // next tick, which may come a frame later: such frames count apart.
    auto watchTeeth = [&] {
      sinceSwitch = teeth->enabled() != teethOn ? 0 : sinceSwitch + 1;
      teethOn = teeth->enabled();
    };
    for (auto _ : state) {
      while (!player.steady()) {
        state.PauseTiming();
        player.act();
        watchTeeth();
        scene.tick(kFrame);
        state.ResumeTiming();
      }
      player.act();
      watchTeeth();
      const bool hitBefore = parts.character->IsInvincible();
      const uint64_t before = Bench::allocationCount();
      scene.tick(kFrame);
      // A hit lifts the teeth and lowers them again a moment later.
      const bool touched = sinceSwitch < 2 || !teeth->enabled() || hitBefore ||
                           parts.character->IsInvincible();
      (touched ? touchAllocations : allocations) += Bench::allocationCount() - before;
      ++(touched ? touchFrames : frames);
    }
    const double perFrame = frames ? static_cast<double>(allocations) / frames : 0.0;
    state.counters["allocs"] = perFrame;
    state.counters["touchAllocs"] =
        touchFrames ? static_cast<double>(touchAllocations) / touchFrames : 0.0;
    state.counters["level"] = QUOSK::PlayerStats::PlayerStatistics::Level();
    Bench::requireNoAllocations(state, perFrame, "a frame of the shipped game");
  }
  QUOSK::PlayerStats::PlayerStatistics::resetForTests();
  Platform::Preferences::deleteAll();
  Platform::Screen::resetSize();
}
BENCHMARK(BM_ShippedGameFrame);

}  // namespace
