// The gameplay screen as a player meets it: every test drives the game only
// through pointer input on the headless driver (presses, holds, releases and
// taps), never through Appear, Play or Stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/GameplayScene.hpp"

namespace {

using namespace GameplayTest;
using Corn::UI::CornIndicatorController;
using QUOSK::PlayerStats::PlayerStatistics;
using QUOSK::WindowsManager::WindowStates;
using Icon = CornIndicatorController::IndicatorState;

class GameplayInterfaceTest : public testing::Test {
 protected:
  GameplayScene game;
  Interface* ui = nullptr;

  void build() {
    game.start(false);
    ui = &game.buildInterface();
    game.step(3);  // first frames: windows apply their state, icons fade in
  }

  int count(const std::string& line) const {
    return static_cast<int>(std::count(game.log->lines.begin(), game.log->lines.end(), line));
  }
  bool resultShown() const { return ui->resultWindow->state == WindowStates::enabled; }
  bool spinning() const {
    CornController* c = game.corn();
    return c && c->CurrentState() == CornController::State::Spin;
  }
  std::vector<Icon> icons() const {
    std::vector<Icon> out;
    for (const auto& i : ui->indicator->indicators) out.push_back(i->state);
    return out;
  }
  std::vector<std::string> pictures(int n) const {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(ui->indicator->indicators[i]->image->sprite()->name);
    return out;
  }
  // Frames until the icons' fades are over.
  void settleIcons() { game.step(static_cast<int>(3 * Interface::iconFadeTime / kStep) + 2); }
  // Frames until the result screen takes its tap.
  bool waitForResultTap(Platform::UIGroup* group) {
    return game.runUntil([group] { return group->blocksPointer(); }, 50);
  }
};

TEST_F(GameplayInterfaceTest, AWholeLevelFromTheStartTapToTheNextLevelsLabel) {
  game.addLevel({game.cob({.rings = "ss"}), game.cob({.rings = "ss"}), game.cob({.rings = "ss"})});
  game.addLevel({game.cob({.rings = "s"})});
  build();
  EXPECT_EQ(ui->levelLabel->text(), "LEVEL 1");
  settleIcons();
  EXPECT_EQ(icons(), (std::vector<Icon>{Icon::Initialized, Icon::Initialized, Icon::Initialized,
                                        Icon::Released}))
      << "three cobs, three icons; the fourth stays out of the row";

  int shownScore = -1;
  ui->resultWindow->onShow.subscribe([&](bool shown) {
    if (shown) shownScore = ui->score->CurScore();
  });

  // The start tap: the finger goes down on empty screen and stays down
  // through all three cobs.
  game.press(0);
  EXPECT_EQ(count("appear"), 1) << "taken at the press";
  ASSERT_TRUE(game.runUntil([&] { return resultShown(); }, 400));
  EXPECT_EQ(count("done win cob 0") + count("done win cob 1") + count("done win cob 2"), 3);
  EXPECT_EQ(count("complete 0 win"), 1);
  EXPECT_EQ(ui->gameplayWindow->state, WindowStates::disabled);
  EXPECT_FALSE(ui->gameplayCanvas->enabled());
  EXPECT_TRUE(ui->resultCanvas->enabled());
  EXPECT_EQ(ui->resultScore->text(), std::to_string(shownScore));
  EXPECT_GE(shownScore, 3 * 12) << "every seed of three cobs, at multiplier 1 or more";
  EXPECT_FLOAT_EQ(ui->failGroup->alpha(), 0);
  EXPECT_FALSE(ui->failGroup->blocksPointer());
  game.lift(0);

  // A tap before the win group has faded in goes through it to nothing.
  game.tap();
  EXPECT_EQ(PlayerStatistics::Level(), 0);
  ASSERT_TRUE(waitForResultTap(ui->winGroup));
  EXPECT_FLOAT_EQ(ui->winGroup->alpha(), 1);
  settleIcons();
  EXPECT_EQ(pictures(3), (std::vector<std::string>{"gathered", "gathered", "gathered"}));

  // The tap moves on at once; taps while the fade-out runs change nothing.
  game.tap();
  EXPECT_EQ(PlayerStatistics::Level(), 1);
  EXPECT_EQ(ui->levelLabel->text(), "LEVEL 2");
  EXPECT_TRUE(resultShown()) << "still fading out";
  EXPECT_EQ(ui->score->CurScore(), shownScore) << "reset only when the fade-out has ended";
  game.tap();
  game.tap();
  EXPECT_EQ(PlayerStatistics::Level(), 1) << "a second request would skip a level";
  ASSERT_TRUE(game.runUntil([&] { return !resultShown(); }, 50));
  EXPECT_EQ(ui->gameplayWindow->state, WindowStates::enabled);
  EXPECT_EQ(ui->score->CurScore(), 0);
  settleIcons();
  EXPECT_EQ(icons(),
            (std::vector<Icon>{Icon::Initialized, Icon::Released, Icon::Released, Icon::Released}));
  EXPECT_EQ(pictures(1), (std::vector<std::string>{"regular"}));

  // The next level starts with a new start tap.
  EXPECT_EQ(count("appear"), 3);
  game.tap();
  EXPECT_EQ(count("appear"), 4);
}

}  // namespace
