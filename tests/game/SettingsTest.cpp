// The settings panel of the assembled game, by touch: a tap on the settings
// button opens the panel and does not start the cob, a tap on the sound
// switch turns sound off in the store and for the seeds, and the choice is
// there in the next run.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/GameRig.hpp"
#include "platform/prefs/Preferences.hpp"
#include "platform/ui/RectTransform.hpp"
#include "support/TempFolder.hpp"
#include "windows/SettingsController.hpp"

namespace {

using GameTest::GameRig;

Platform::Vector2 centreOf(GameRig& game, const char* name) {
  Platform::GameObject* o = game.scene->find(name);
  EXPECT_NE(o, nullptr) << name;
  if (!o) return {0, 0};
  const Platform::Rect r = o->getComponent<Platform::RectTransform>()->worldRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

TEST(GameSettings, TheSoundSwitchIsTappedOffAndStaysOffInTheNextRun) {
  CornTest::TempFolder temp;
  const std::filesystem::path folder = temp.path();
  Platform::Preferences::open(folder);
  Platform::Preferences::deleteAll();
  {
    GameRig game;
    ASSERT_TRUE(game.ready());
    game.step(30);
    EXPECT_TRUE(SettingsController::canSound);
    game.tap(centreOf(game, "Settings Button"));
    game.step(30);
    // The tap was on the interface: the cob still waits.
    EXPECT_FALSE(game.corn()->IsReady());
    game.tap(centreOf(game, "Sound Switch"));
    game.step(2);
    EXPECT_FALSE(SettingsController::canSound);
    EXPECT_EQ(Platform::Preferences::getInt("sound", 1), 0);
    game.step(30);
    game.tap();  // the start tap still works
    EXPECT_TRUE(game.runUntil([&] { return game.corn()->IsReady(); }, 300));
  }
  Platform::Preferences::close();
  SettingsController::canSound = true;
  Platform::Preferences::open(folder);
  {
    GameRig again;
    ASSERT_TRUE(again.ready());
    again.step(2);
    EXPECT_FALSE(SettingsController::canSound);
  }
  Platform::Preferences::deleteAll();
  Platform::Preferences::close();
  SettingsController::canSound = true;
}

}  // namespace
