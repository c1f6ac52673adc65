// The settings panel on the game's screen, over a real preference store in a
// folder of its own, driven by taps.
#include "windows/SettingsController.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "feedback/Vibrator.hpp"
#include "platform/Log.hpp"
#include "platform/prefs/Preferences.hpp"
#include "support/GameplayScene.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace GameplayTest;
using Platform::Preferences;
using Platform::PreferenceStore;
using QUOSK::Vibrator::Vibrator;

class SettingsControllerTest : public testing::Test {
 protected:
  CornTest::TempFolder temp;
  const std::filesystem::path folder = temp.path();
  std::unique_ptr<GameplayScene> game;

  void SetUp() override {
    ASSERT_EQ(Preferences::open(folder), PreferenceStore::Mode::Owner);
    launch(true);
  }
  void TearDown() override {
    Preferences::store().setFileOperations(Platform::FileOperations::system());
    game.reset();
    Preferences::close();
  }

  // The game starts (again): its scene, the interface, the first frames.
  void launch(bool freshStore) {
    game.reset();
    game = std::make_unique<GameplayScene>(0, freshStore);
    game->addLevel({game->cob({.rings = "ss"})});
    game->start();
    game->buildInterface();
    game->step(3);
  }
  // Quitting the app and opening it again: the store is read back from its file.
  void restart() {
    game.reset();  // the process's flags start over, as in a new process
    Preferences::close();
    ASSERT_EQ(Preferences::open(folder), PreferenceStore::Mode::Owner);
    launch(false);
  }
  Interface& ui() { return game->ui; }
  float panelScale() { return ui().settingsPanel->transform().localScale().x; }
  void toggleThePanel() {
    game->tap(Interface::settingsAt);
    game->step(8);  // its tween
  }
  Platform::Color off() const { return game->ui.settings->_offColor; }
  static Platform::Color white() { return Platform::Colors::white; }
};

TEST_F(SettingsControllerTest, SwitchesAreStoredAtTheClickAndReadBackAfterARestart) {
  EXPECT_TRUE(SettingsController::canSound);
  EXPECT_TRUE(Vibrator::canVibrate);
  EXPECT_EQ(ui().soundIcon->color(), white());
  EXPECT_EQ(ui().vibroIcon->color(), white());
  EXPECT_FALSE(Preferences::hasKey("sound")) << "nothing is written until a switch is clicked";
  EXPECT_FALSE(Preferences::hasKey("vibro"));

  toggleThePanel();
  game->tap(Interface::soundAt);
  EXPECT_EQ(Preferences::getInt("sound", -1), 0);
  EXPECT_FALSE(Preferences::store().hasUnsavedChanges()) << "saved at the click";
  EXPECT_FALSE(SettingsController::canSound);
  EXPECT_EQ(ui().soundIcon->color(), off());
  game->tap(Interface::soundAt);
  EXPECT_EQ(Preferences::getInt("sound", -1), 1);
  EXPECT_TRUE(SettingsController::canSound);
  EXPECT_EQ(ui().soundIcon->color(), white());

  game->tap(Interface::vibroAt);
  EXPECT_EQ(Preferences::getInt("vibro", -1), 0);
  EXPECT_FALSE(Vibrator::canVibrate);
  EXPECT_EQ(ui().vibroIcon->color(), off());
  for (const std::string& line : game->lines()) {
    EXPECT_NE(line, "appear") << "a tap on the panel is no start tap";
  }

  restart();
  EXPECT_FALSE(Vibrator::canVibrate) << "read from the store at the first frame";
  EXPECT_EQ(ui().vibroIcon->color(), off());
  EXPECT_TRUE(SettingsController::canSound);
  EXPECT_EQ(ui().soundIcon->color(), white());

  // The switch takes its value from the store, not from the flag.
  Vibrator::canVibrate = true;
  Preferences::setInt("vibro", 1);
  Vibrator::canVibrate = false;
  toggleThePanel();
  game->tap(Interface::vibroAt);
  EXPECT_EQ(Preferences::getInt("vibro", -1), 0);
  EXPECT_FALSE(Vibrator::canVibrate);
}

TEST_F(SettingsControllerTest, TheSettingsButtonAlternatesAndEveryEnableClosesThePanel) {
  game->step(8);
  EXPECT_FLOAT_EQ(panelScale(), 0) << "closed at the start";
  toggleThePanel();
  EXPECT_FLOAT_EQ(panelScale(), 1);
  EXPECT_TRUE(ui().settings->_isShown);
  toggleThePanel();
  EXPECT_FLOAT_EQ(panelScale(), 0);
  toggleThePanel();
  EXPECT_FLOAT_EQ(panelScale(), 1);

  ui().settings->setEnabled(false);
  ui().settings->setEnabled(true);
  game->step(8);
  EXPECT_FLOAT_EQ(panelScale(), 0);
  EXPECT_FALSE(ui().settings->_isShown);
  toggleThePanel();
  EXPECT_FLOAT_EQ(panelScale(), 1) << "the next click opens it";

  // A closed panel takes no taps: its switches are scaled to nothing.
  toggleThePanel();
  game->tap(Interface::soundAt);
  EXPECT_TRUE(SettingsController::canSound);
}

TEST_F(SettingsControllerTest, AStoreThatCannotBeWrittenKeepsTheSwitchForThisRun) {
  // Every save fails where the new file would replace the old one.
  struct RefusedRename : Platform::FileOperations {
    int renameAt(int, const char*, const char*) override {
      errno = EACCES;
      return -1;
    }
  } refused;
  Preferences::store().setFileOperations(refused);
  Platform::Log::Capture log;
  toggleThePanel();
  game->tap(Interface::soundAt);
  EXPECT_FALSE(SettingsController::canSound);
  EXPECT_EQ(ui().soundIcon->color(), off());
  EXPECT_EQ(Preferences::getInt("sound", -1), 0) << "kept in memory";
  game->tap(Interface::vibroAt);
  EXPECT_FALSE(Vibrator::canVibrate);
  EXPECT_EQ(log.countContaining("[SettingsController]"), 1u) << "said once";

  // Once the folder can be written again the next save keeps the choice.
  Preferences::store().setFileOperations(Platform::FileOperations::system());
  EXPECT_TRUE(Preferences::save());
  restart();
  EXPECT_FALSE(SettingsController::canSound);
  EXPECT_FALSE(Vibrator::canVibrate);
}

}  // namespace
