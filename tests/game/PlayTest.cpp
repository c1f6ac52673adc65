// The assembled game from the shipped content, played through injected
// touches only: a careful player (lifts the finger while stones pass the
// teeth) wins level 1, the result tap goes on to level 2, the record saved
// in the data folder says so, and a new run on that folder starts at
// "LEVEL 2". A careless player (holds through the stones) loses.
#include <gtest/gtest.h>

#include <filesystem>

#include "character/CharacterController.hpp"
#include "feedback/SoundManager.hpp"
#include "game/GameRig.hpp"
#include "level/ObstacleController.hpp"
#include "platform/GameObject.hpp"
#include "platform/prefs/Preferences.hpp"
#include "platform/ui/TextLabel.hpp"
#include "support/TempFolder.hpp"
#include "ui/StartLevelButtonController.hpp"
#include "windows/SettingsController.hpp"

namespace {

using GameTest::GameRig;
using GameTest::playLevel;

// The clips the sound manager has made copies of, in order.
std::vector<std::string> soundsPlayed(GameRig& game) {
  std::vector<std::string> names;
  if (auto* manager = game.scene->findObjectOfType<SoundManager>()) {
    for (const auto& copy : manager->instantiatedAudioSources()) {
      if (copy.source && copy.source->clip()) names.push_back(copy.source->clip()->name());
    }
  }
  return names;
}

std::string levelLabel(GameRig& game) {
  auto* start = game.scene->findObjectOfType<Corn::UI::StartLevelButtonController>();
  return start && start->levelLabel ? start->levelLabel->text() : std::string("(none)");
}

class PlayTest : public testing::Test {
 protected:
  void SetUp() override {
    Platform::Preferences::open(folder_);
    Platform::Preferences::deleteAll();
  }
  void TearDown() override { Platform::Preferences::close(); }
  CornTest::TempFolder temp_;
  const std::filesystem::path folder_ = temp_.path();
};

TEST_F(PlayTest, ACarefulPlayerWinsLevelOneAndTheRecordCarriesLevelTwoIntoTheNextRun) {
  {
    GameRig game;
    ASSERT_TRUE(game.ready());
    EXPECT_EQ(levelLabel(game), "LEVEL 1");
    ASSERT_TRUE(playLevel(game, true));
    EXPECT_EQ(soundsPlayed(game), std::vector<std::string>{"win"});
    GameTest::goOn(game);
    EXPECT_EQ(QUOSK::PlayerStats::PlayerStatistics::Level(), 1);
    EXPECT_EQ(levelLabel(game), "LEVEL 2");
  }
  Platform::Preferences::close();
  Platform::Preferences::open(folder_);
  EXPECT_NE(Platform::Preferences::getString(QUOSK::PlayerStats::PlayerStatistics::DataKey)
                .find("\"level\":1"),
            std::string::npos);
  GameRig again;
  ASSERT_TRUE(again.ready());
  again.step(2);
  EXPECT_EQ(levelLabel(again), "LEVEL 2");
}

TEST_F(PlayTest, ACarelessPlayerLosesAndTheRecordStays) {
  // Level 2 has stone rows far enough apart that the hit's invincibility
  // is over before the next one.
  Platform::Preferences::setString(
      QUOSK::PlayerStats::PlayerStatistics::DataKey,
      R"({"level":1,"totalStars":0,"money":0,"lastEarned":0,"keys":0})");
  GameRig game;
  ASSERT_TRUE(game.ready());
  EXPECT_FALSE(playLevel(game, false));
  EXPECT_EQ(QUOSK::PlayerStats::PlayerStatistics::Level(), 1);
  EXPECT_EQ(soundsPlayed(game), std::vector<std::string>{"lose"});
}

TEST_F(PlayTest, WithSoundSwitchedOffALevelEndsInSilence) {
  Platform::Preferences::setInt("sound", 0);  // as the settings panel leaves it
  GameRig game;
  ASSERT_TRUE(game.ready());
  game.step(2);  // the panel reads its switches in its first frame
  EXPECT_FALSE(SettingsController::canSound);
  const bool won = playLevel(game, true);
  SettingsController::canSound = true;
  EXPECT_TRUE(won);
  EXPECT_TRUE(soundsPlayed(game).empty());
}

}  // namespace

namespace {

// Under the result screen the settings button could only sit dimmed, its
// touches taken by the result's tap area: it is hidden there, with its panel,
// and back once the player goes on.
TEST_F(PlayTest, TheSettingsGiveWayToTheResultScreen) {
  GameRig game;
  ASSERT_TRUE(game.ready());
  game.step(2);
  auto settings = [&] { return game.scene->find("Settings Button"); };
  ASSERT_NE(settings(), nullptr);
  ASSERT_TRUE(playLevel(game, true));
  game.step(2);
  EXPECT_EQ(settings(), nullptr) << "hidden while the result shows";
  EXPECT_EQ(game.scene->find("Settings Panel"), nullptr);
  GameTest::goOn(game);
  EXPECT_NE(settings(), nullptr);
}

}  // namespace
