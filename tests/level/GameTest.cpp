// A whole game, headless, played only through pointer input on the game's
// screen: a player goes through a list of three levels, wins the first, loses
// the second on its second cob, reloads it and wins it by letting the cob
// coast past its obstacles, wins the third and comes round to the first
// again. The saved record advances only on wins, and only when the result
// screen's tap moves on.
#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/Preferences.hpp"
#include "support/GameplayScene.hpp"

namespace {

using namespace GameplayTest;
using QUOSK::PlayerStats::PlayerStatistics;
using QUOSK::WindowsManager::WindowStates;

int storedLevel() {
  const std::string json =
      Platform::Preferences::getString(QUOSK::PlayerStats::PlayerStatistics::DataKey);
  const auto at = json.find("\"level\":");
  return at == std::string::npos ? -1 : std::stoi(json.substr(at + 8));
}

class GameTest : public testing::Test {
 protected:
  GameplayScene game;
  Interface* ui = nullptr;
  int wins = 0;
  int losses = 0;
  int levelStarts = 0;

  void SetUp() override {
    game.addLevel({game.cob({.rings = "ss"})}, "first");
    game.addLevel({game.cob({.rings = "s"}), game.cob({.rings = "o.....os"})}, "second");
    game.addLevel({game.cob({.rings = "sss"})}, "third");
    game.start();
    ui = &game.buildInterface();
    game.level->onLevelComplete.subscribe([this](int, bool win) { ++(win ? wins : losses); });
    game.level->onCornAppear.subscribe([this] { ++levelStarts; });
    game.step(3);
  }

  bool resultShown() const { return ui->resultWindow->state == WindowStates::enabled; }

  // The start tap's finger stays down until the level ends.
  void holdToTheEnd() {
    game.press(0);
    ASSERT_TRUE(game.runUntil([&] { return resultShown(); }, 600));
    game.lift(0);
  }
  // The result screen's tap, once it takes one, and its fade-out.
  void tapTheResult() {
    Platform::UIGroup* group = ui->result->win ? ui->winGroup : ui->failGroup;
    ASSERT_TRUE(game.runUntil([&] { return group->blocksPointer(); }, 50));
    game.tap();
    ASSERT_TRUE(game.runUntil([&] { return !resultShown(); }, 50));
  }
};

TEST_F(GameTest, WinLoseReloadAndWinAgainAroundTheLevelList) {
  EXPECT_EQ(storedLevel(), 0);
  EXPECT_EQ(ui->levelLabel->text(), "LEVEL 1");

  // First level: won.
  holdToTheEnd();
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(storedLevel(), 0) << "not before the result screen moves on";
  tapTheResult();
  EXPECT_EQ(storedLevel(), 1);
  EXPECT_EQ(game.level->LevelIndex(), 1);
  EXPECT_EQ(ui->levelLabel->text(), "LEVEL 2");

  // Second level: the held finger eats its first cob and runs the second into
  // its first obstacle; a new press after the invincibility hits the second.
  game.press(0);
  ASSERT_TRUE(game.runUntil([&] { return *game.character->WasHit; }, 300));
  ASSERT_EQ(game.level->CornIndex(), 1);
  game.lift(0);
  ASSERT_TRUE(game.runUntil([&] { return !game.character->IsInvincible(); }, 100));
  game.press(0);
  ASSERT_TRUE(game.runUntil([&] { return resultShown(); }, 300));
  game.lift(0);
  EXPECT_EQ(losses, 1);
  EXPECT_EQ(wins, 1);
  tapTheResult();
  EXPECT_EQ(PlayerStatistics::Level(), 1) << "a loss saves nothing";
  EXPECT_EQ(storedLevel(), 1);
  EXPECT_EQ(ui->levelLabel->text(), "LEVEL 2");

  // Reloaded: the second level again from its first cob. The player lifts
  // after the first cob, then holds the second only until it spins and lets
  // it coast past its obstacles to its end.
  EXPECT_EQ(game.level->CornIndex(), 0);
  game.press(0);
  ASSERT_TRUE(game.runUntil([&] { return game.level->CornIndex() == 1; }, 300));
  game.lift(0);
  ASSERT_TRUE(game.runUntil([&] { return game.corn()->IsReady(); }, 30));
  game.step();
  game.press(0);
  ASSERT_TRUE(game.runUntil([&] { return game.teethOn(); }, 30));
  game.lift(0);
  EXPECT_FALSE(game.teethOn());
  ASSERT_TRUE(game.runUntil([&] { return resultShown(); }, 300));
  EXPECT_EQ(wins, 2);
  EXPECT_FALSE(game.character->WasHit) << "the teeth were up past both obstacles";
  EXPECT_EQ(storedLevel(), 1);
  tapTheResult();
  EXPECT_EQ(storedLevel(), 2);

  // Third level, then the list starts over.
  holdToTheEnd();
  EXPECT_EQ(wins, 3);
  tapTheResult();
  EXPECT_EQ(storedLevel(), 3);
  EXPECT_EQ(game.level->LevelIndex(), 0);
  EXPECT_EQ(ui->levelLabel->text(), "LEVEL 4");
  EXPECT_EQ(game.level->TotalCorns(), 12) << "the first level's cob";
  EXPECT_EQ(levelStarts, 6) << "every cob that came into view";
  EXPECT_EQ(losses, 1);
}

}  // namespace
