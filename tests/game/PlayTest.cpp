// The assembled game from the shipped content, played through injected
// touches only: a careful player (lifts the finger while stones pass the
// teeth) wins level 1, the result tap goes on to level 2, the record saved
// in the data folder says so, and a new run on that folder starts at
// "LEVEL 2". A careless player (holds through the stones) loses.
#include <gtest/gtest.h>

#include <filesystem>

#include "character/CharacterController.hpp"
#include "game/GameRig.hpp"
#include "level/ObstacleController.hpp"
#include "platform/GameObject.hpp"
#include "platform/prefs/Preferences.hpp"
#include "platform/ui/TextLabel.hpp"
#include "ui/StartLevelButtonController.hpp"

namespace {

using GameTest::GameRig;
using namespace Corn::LevelSystem;

// Whether a stone of the current cob is about to pass the teeth.
bool stoneAtTeeth(GameRig& game) {
  CornController* c = game.corn();
  if (!c) return false;
  const float mouth = game.content.placement.mouth.x;
  for (ObstacleController* o : c->gameObject().getComponentsInChildren<ObstacleController>()) {
    const float x = o->transform().position().x;
    if (x > mouth - 0.3f && x < mouth + 0.2f) return true;
  }
  return false;
}

// Plays the current level to its end, careful or not; true when the level
// was won. Both players hold the screen while a cob is in place and tap
// again when a hit has lifted the teeth; only the careful one lets go while
// stones pass.
bool playLevel(GameRig& game, bool careful) {
  bool won = false, over = false, eating = false;
  auto sub = game.level().onLevelComplete.connect([&](int, bool win) {
    won = win;
    over = true;
  });
  auto eat = CharacterController::isEating.connect([&](bool e) { eating = e; });
  game.step(2);
  game.tap();  // the start tap
  int heldWithoutEating = 0;
  for (int frame = 0; frame < 60 * 120 && !over; ++frame) {
    CornController* c = game.corn();
    const bool ready = c && c->IsReady();
    heldWithoutEating = game.fingerDown() && !eating ? heldWithoutEating + 1 : 0;
    const bool hold = ready && !(careful && stoneAtTeeth(game)) && heldWithoutEating < 30;
    if (hold && !game.fingerDown()) game.press();
    if (!hold && game.fingerDown()) game.release();
    game.step();
  }
  if (game.fingerDown()) game.release();
  EXPECT_TRUE(over) << "the level never ended";
  return won;
}

std::string levelLabel(GameRig& game) {
  auto* start = game.scene->findObjectOfType<Corn::UI::StartLevelButtonController>();
  return start && start->levelLabel ? start->levelLabel->text() : std::string("(none)");
}

class PlayTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("corn-play-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    Platform::Preferences::open(folder_);
    Platform::Preferences::deleteAll();
  }
  void TearDown() override {
    Platform::Preferences::close();
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(PlayTest, ACarefulPlayerWinsLevelOneAndTheRecordCarriesLevelTwoIntoTheNextRun) {
  {
    GameRig game;
    ASSERT_TRUE(game.ready());
    EXPECT_EQ(levelLabel(game), "LEVEL 1");
    ASSERT_TRUE(playLevel(game, true));
    // The result screen takes the tap once it has faded in.
    game.step(60);
    game.tap();
    game.step(60);
    EXPECT_EQ(QUOSK::PlayerStats::PlayerStatistics::Level(), 1);
    EXPECT_EQ(levelLabel(game), "LEVEL 2");
  }
  Platform::Preferences::close();
  Platform::Preferences::open(folder_);
  EXPECT_NE(Platform::Preferences::getString("PlayerData", "").find("\"level\":1"),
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
      "PlayerData", R"({"level":1,"totalStars":0,"money":0,"lastEarned":0,"keys":0})");
  GameRig game;
  ASSERT_TRUE(game.ready());
  EXPECT_FALSE(playLevel(game, false));
  EXPECT_EQ(QUOSK::PlayerStats::PlayerStatistics::Level(), 1);
}

}  // namespace
