// The assembled game on the shipped content for the benchmarks that play it
// (GameSceneBench, AutoplayBench): the content read from content/, a scene
// built from it on a fresh player record, and a watch on the frames that
// change cob or level, which may allocate (a cob's load, the result screen's
// turn) and so are counted apart from steady play.
#pragma once

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "game/GameScene.hpp"
#include "game/content/ContentLoader.hpp"
#include "character/CharacterController.hpp"
#include "level/CornController.hpp"
#include "level/LevelController.hpp"
#include "platform/Event.hpp"
#include "platform/Scene.hpp"
#include "platform/device/Screen.hpp"
#include "platform/prefs/Preferences.hpp"
#include "progress/PlayerStatistics.hpp"

namespace Bench {

inline constexpr float kGameFrame = 1.0f / 60.0f;

// False (and the run marked skipped) when the shipped content does not load.
inline bool loadShippedContent(benchmark::State& state, Game::GameContent& content) {
  Game::ContentProblems problems;
  if (Game::loadContent(std::string(CORN_SOURCE_DIR) + "/content", content, problems)) return true;
  state.SkipWithError(problems.lines().front().c_str());
  return false;
}

// The shipped content with one level that is the first shipped level over and
// over: the level list wraps, so a won level 1 is followed by level 1 again.
inline Game::GameContent firstLevelOnly(Game::GameContent content) {
  content.levels.resize(1);
  return content;
}

// The shipped content with one level of one cob made from the first level's
// first recipe, its slices repeated until the cob carries at least `seeds`
// seeds.
inline Game::GameContent longCob(Game::GameContent content, int seeds) {
  Game::CobDef cob = content.cobs.at(content.levels.front().cobs.front());
  const std::vector<Game::CobPart> recipe = cob.slices;
  cob.slices.clear();
  int count = 0;
  while (count < seeds) {
    for (const Game::CobPart& part : recipe) {
      for (int i = 0; i < part.length && count < seeds; ++i) {
        cob.slices.push_back({part.slice, 1});
        for (const Game::RingDef& ring : content.slices.at(part.slice).rings) count += ring.count;
      }
    }
  }
  content.cobs["bench long"] = cob;
  content.levels = {Game::LevelDef{"Long", {"bench long"}}};
  return content;
}

// A game scene on a fresh record; the record and the screen are put back
// when it goes.
class ShippedGame {
 public:
  explicit ShippedGame(const Game::GameContent& content) : content_(content) {
    Platform::Preferences::deleteAll();
    QUOSK::PlayerStats::PlayerStatistics::resetForTests();
    Platform::Screen::setSize(540, 960);
    scene_.emplace();
    parts = Game::buildGameScene(*scene_, content_);
  }
  ~ShippedGame() {
    scene_.reset();
    QUOSK::PlayerStats::PlayerStatistics::resetForTests();
    Platform::Preferences::deleteAll();
    Platform::Screen::resetSize();
  }
  ShippedGame(const ShippedGame&) = delete;
  ShippedGame& operator=(const ShippedGame&) = delete;

  Platform::Scene& scene() { return *scene_; }
  Game::GameSceneParts parts;

 private:
  const Game::GameContent& content_;
  std::optional<Platform::Scene> scene_;
};

// Notes the frames in which a cob or a level starts or ends, and the second
// after: the next cob appears, the level's indicators are laid out anew once
// their fade-in routine gets to it, and a bot takes its first look at the new
// cob's obstacles. The frame in which a new cob loses its first seed counts
// too: its burst system reserves its particles at its first emission.
class Transitions {
 public:
  explicit Transitions(Corn::LevelSystem::LevelController& level) {
    using Corn::LevelSystem::LevelController;
    subscriptions_ += level.onCornSpawned.connect([this](Corn::LevelSystem::CornController* cob) {
      seen_ = true;
      firstSeedToCome_ = true;
      firstSeed_ = cob ? cob->onSeedDisabled.connect([this] {
        seen_ = seen_ || firstSeedToCome_;
        firstSeedToCome_ = false;
      })
                       : Platform::Connection{};
    });
    subscriptions_ += level.onCornDone.connect([this](bool) { seen_ = true; });
    subscriptions_ += level.onNextLevel.connect([this](int) { seen_ = true; });
    subscriptions_ += level.onLevelComplete.connect([this](int, bool) { seen_ = true; });
    subscriptions_ += LevelController::LevelStarted.connect([this](int) { seen_ = true; });
    subscriptions_ +=
        LevelController::LevelFinished.connect([this](bool, int, int) { seen_ = true; });
  }
  static constexpr int kAfterFrames = 60;

  // Call once after every frame: whether that frame was one of them.
  bool take() {
    since_ = seen_ ? 0 : since_ + 1;
    seen_ = false;
    return since_ <= kAfterFrames;
  }

 private:
  Platform::Connections subscriptions_;
  Platform::Connection firstSeed_;
  bool firstSeedToCome_ = false;
  bool seen_ = false;
  int since_ = kAfterFrames + 1;
};

// Notes the frames of a hit: the frame in which the character turns
// invincible and the one after. A hit starts the character's invincibility and
// layer-fade routines (each a coroutine, whose frame is allocated when it
// starts), gives the teeth their first heat colour, and its hit effects reserve
// their particles at their first emission in the next frame: those frames may
// allocate. So may the frame in which the heat crosses its threshold, which
// starts the character's layer fade, another routine.
class Hits {
 public:
  Hits(const Corn::LevelSystem::CharacterController& character,
       Corn::LevelSystem::LevelController& level)
      : character_(character) {
    heat_ = level.onHeatThreshold.connect([this](bool) { heatCrossed_ = true; });
  }
  void beforeFrame() { wasInvincible_ = character_.IsInvincible(); }
  // Call once after every frame: whether that frame was one of them.
  bool take() {
    const bool hit = !wasInvincible_ && character_.IsInvincible();
    const bool result = hit || after_ || heatCrossed_;
    heatCrossed_ = false;
    after_ = hit;
    return result;
  }

 private:
  const Corn::LevelSystem::CharacterController& character_;
  Platform::Connection heat_;
  bool wasInvincible_ = false;
  bool after_ = false;
  bool heatCrossed_ = false;
};

}  // namespace Bench
