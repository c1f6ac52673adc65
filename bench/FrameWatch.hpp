// Watches on the shipped game (tests/support/ShippedGame.hpp) for the
// benchmarks that play it (GameSceneBench, AutoplayBench): the frames that
// change cob or level and those of a hit, which may allocate (a cob's load, the
// result screen's turn, a hit's routines) and so are counted apart from steady
// play; and the shipped content, or a skipped run when it does not load.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tests/support/ShippedGame.hpp"
#include "character/CharacterController.hpp"
#include "level/CornController.hpp"
#include "level/LevelController.hpp"
#include "platform/Event.hpp"

namespace Bench {

// False (and the run marked skipped) when the shipped content does not load.
inline bool loadShippedContent(benchmark::State& state, Game::GameContent& content) {
  std::vector<std::string> problems;
  if (GameSupport::loadContent(GameSupport::shippedContentFolder(), content, problems)) return true;
  state.SkipWithError(problems.empty() ? "the shipped content did not load"
                                       : problems.front().c_str());
  return false;
}

// A game scene on a fresh record; the record and the screen are put back
// when it goes.
inline GameSupport::ShippedGame::Options freshRecord() {
  GameSupport::ShippedGame::Options options;
  options.freshRecord = true;
  return options;
}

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
