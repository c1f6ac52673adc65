// The shipped levels are tuned for their players: one who lifts the finger
// while stones pass wins every level in turn, through the whole list, and
// one who holds through them loses every level after the first (which
// forgives one stone row: a single hit only lifts the teeth).
#include <gtest/gtest.h>

#include <string>

#include "game/GameRig.hpp"
#include "platform/prefs/Preferences.hpp"

namespace {

using GameTest::GameRig;

TEST(LevelTuning, ACarefulPlayerWinsEveryLevelInTurn) {
  Platform::Preferences::deleteAll();
  GameRig game(GameTest::shippedContent(), false);
  ASSERT_TRUE(game.ready());
  const int levels = static_cast<int>(game.content.levels.size());
  ASSERT_GE(levels, 12);
  for (int i = 0; i < levels; ++i) {
    ASSERT_TRUE(GameTest::playLevel(game, true)) << "level " << i + 1 << " lost";
    GameTest::goOn(game);
    EXPECT_EQ(QUOSK::PlayerStats::PlayerStatistics::Level(), i + 1);
  }
  // The list starts over.
  EXPECT_EQ(game.level().LevelIndex(), 0);
  Platform::Preferences::deleteAll();
}

TEST(LevelTuning, ACarelessPlayerLosesEveryLevelAfterTheFirst) {
  Platform::Preferences::deleteAll();
  const int levels = [] {
    GameRig probe(GameTest::shippedContent(), false);
    return static_cast<int>(probe.content.levels.size());
  }();
  for (int i = 1; i < levels; ++i) {
    Platform::Preferences::setString(
        QUOSK::PlayerStats::PlayerStatistics::DataKey,
        "{\"level\":" + std::to_string(i) +
            ",\"totalStars\":0,\"money\":0,\"lastEarned\":0,\"keys\":0}");
    GameRig game(GameTest::shippedContent(), false);
    ASSERT_TRUE(game.ready());
    EXPECT_FALSE(GameTest::playLevel(game, false)) << "level " << i + 1 << " won without care";
  }
  Platform::Preferences::deleteAll();
}

}  // namespace
