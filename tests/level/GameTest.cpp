// A whole game, headless: a scripted player goes through a list of three
// levels, wins the first, loses the second on its second cob, reloads it and
// wins it, wins the third and comes round to the first again. The saved
// record advances only on wins, and only when the result screen moves on.
#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/Preferences.hpp"
#include "support/GameplayScene.hpp"

namespace {

using namespace GameplayTest;
using QUOSK::PlayerStats::PlayerStatistics;

int storedLevel() {
  const std::string json = Platform::Preferences::getString("PlayerData", "");
  const auto at = json.find("\"level\":");
  return at == std::string::npos ? -1 : std::stoi(json.substr(at + 8));
}

class GameTest : public testing::Test {
 protected:
  GameplayScene game;
  int wins = 0;
  int losses = 0;
  int levelStarts = 0;

  void SetUp() override {
    game.addLevel({game.cob({.rings = "ss"})}, "first");
    game.addLevel({game.cob({.rings = "s"}), game.cob({.rings = "o.....os"})}, "second");
    game.addLevel({game.cob({.rings = "sss"})}, "third");
    game.start(false);
    game.level->onLevelComplete.subscribe([this](int, bool win) { ++(win ? wins : losses); });
    game.level->onCornAppear.subscribe([this] { ++levelStarts; });
  }

  // The start tap brings the cob in; the player holds until the cob is done.
  void holdToTheEnd() {
    CornController* cob = game.corn();
    ASSERT_NE(cob, nullptr);
    ASSERT_TRUE(game.runUntil([&] { return cob->IsReady(); }, 30));
    cob->Play();
    const int index = game.level->CornIndex();
    ASSERT_TRUE(
        game.runUntil([&] { return game.corn() != cob || game.level->CornIndex() != index; }, 300));
  }
  // The player lets go as soon as the cob spins, and it coasts to its end.
  void coastToTheEnd() {
    CornController* cob = game.corn();
    ASSERT_NE(cob, nullptr);
    ASSERT_TRUE(game.runUntil([&] { return cob->IsReady(); }, 30));
    ASSERT_TRUE(game.play());
    cob->Stop();
    ASSERT_TRUE(game.runUntil([&] { return game.corn() != cob; }, 300));
  }
};

TEST_F(GameTest, WinLoseReloadAndWinAgainAroundTheLevelList) {
  EXPECT_EQ(storedLevel(), 0);

  // First level: won.
  ASSERT_TRUE(game.appear());
  holdToTheEnd();
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(PlayerStatistics::Level(), 0) << "not before the result screen moves on";
  game.step(10);
  game.level->LoadNextCorn();
  EXPECT_EQ(PlayerStatistics::Level(), 1);
  EXPECT_EQ(storedLevel(), 1);
  EXPECT_EQ(game.level->LevelIndex(), 1);

  // Second level: its first cob is won, its second lost on the second obstacle.
  ASSERT_TRUE(game.appear());
  holdToTheEnd();
  ASSERT_EQ(game.level->CornIndex(), 1);
  ASSERT_TRUE(game.runUntil([&] { return game.corn()->IsReady(); }, 30));
  game.corn()->Play();
  ASSERT_TRUE(game.runUntil([&] { return *game.character->WasHit; }, 100))
      << "the first obstacle stops it";
  ASSERT_TRUE(game.runUntil([&] { return !game.character->IsInvincible(); }, 100));
  game.corn()->Play();
  ASSERT_TRUE(game.runUntil([&] { return losses == 1; }, 200));
  EXPECT_EQ(wins, 1);
  game.step(10);
  EXPECT_EQ(PlayerStatistics::Level(), 1) << "a loss saves nothing";
  EXPECT_EQ(storedLevel(), 1);

  // Reloaded: the second level again from its first cob; the player coasts
  // past the obstacles this time.
  game.level->ReloadLevel();
  EXPECT_EQ(game.level->CornIndex(), 0);
  EXPECT_EQ(game.level->TotalCorns(), 6);
  ASSERT_TRUE(game.appear());
  holdToTheEnd();
  coastToTheEnd();
  EXPECT_EQ(wins, 2);
  EXPECT_EQ(PlayerStatistics::Level(), 1);
  game.level->LoadNextCorn();
  EXPECT_EQ(storedLevel(), 2);

  // Third level, then the list starts over.
  ASSERT_TRUE(game.appear());
  holdToTheEnd();
  EXPECT_EQ(wins, 3);
  game.level->LoadNextCorn();
  EXPECT_EQ(storedLevel(), 3);
  EXPECT_EQ(game.level->LevelIndex(), 0);
  EXPECT_EQ(game.level->TotalCorns(), 12) << "the first level's cob";
  EXPECT_EQ(levelStarts, 6) << "every cob that came into view";
}

}  // namespace
