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

// Holds one scene and a pointer to its interface. `ui` stays null until build() has run, so a test
// adds its levels first, then calls build(), and touches `ui` after that.
class GameplayInterfaceTest : public testing::Test {
 protected:
  GameplayScene game;
  Interface* ui = nullptr;

  void build() {
    game.start();
    ui = &game.buildInterface();
    game.step(3);  // first frames: windows apply their state, icons fade in
  }

  // Matches whole log lines, not parts of them, and the totals run on through a test: "appear"
  // stands at 3 after a level of three cobs and at 4 once the next level is started.
  int count(const std::string& line) const {
    const std::vector<std::string> lines = game.lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  bool resultShown() const { return ui->resultWindow->state == WindowStates::enabled; }
  // A scene with no current cob counts as not spinning, so this can be asked at any moment of a
  // level.
  bool spinning() const {
    CornController* c = game.corn();
    return c && c->CurrentState() == CornController::State::Spin;
  }
  std::vector<Icon> icons() const {
    std::vector<Icon> out;
    for (const auto& i : ui->indicator->indicators) out.push_back(i->state);
    return out;
  }
  // Names of the sprites on the first `n` icons. The caller keeps `n` within the row and asks
  // after those icons have been given a picture, since neither is checked here.
  std::vector<std::string> pictures(int n) const {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(ui->indicator->indicators[i]->image->sprite()->name);
    return out;
  }
  // Frames until the icons' fades are over.
  void settleIcons() { game.step(static_cast<int>(3 * Interface::iconFadeTime / kStep) + 2); }
  // Frames until the result screen takes its tap.
  bool waitForResultTap(Platform::UIGroup* group) {
    // The group starts to block the pointer when its fade-in is over, so that flag marks the first
    // frame in which a tap lands on it. A false return means the limit of 50 ran out first.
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

  // A score can't be -1, so if the result were never announced, both score checks further down
  // would fail instead of passing on a default.
  int shownScore = -1;
  std::vector<std::string> shows;
  ui->resultWindow->onShow.subscribe([&](bool shown) {
    // The score is read inside the event, at the moment the result opens, because the counter goes
    // back to 0 later, when the fade-out ends.
    if (shown) shownScore = ui->score->CurScore();
    shows.push_back(shown ? "result shown" : "result hidden");
  });
  ui->gameplayWindow->onShow.subscribe(
      [&](bool shown) { shows.push_back(shown ? "gameplay shown" : "gameplay hidden"); });

  // The start tap: the finger goes down on empty screen and stays down
  // through all three cobs.
  game.press(0);
  EXPECT_EQ(count("appear"), 1) << "taken at the press";
  ASSERT_TRUE(game.runUntil([&] { return resultShown(); }, 400));
  EXPECT_EQ(
      count("done 1 cob 0 left 0") + count("done 1 cob 1 left 0") + count("done 1 cob 2 left 0"),
      3);
  EXPECT_EQ(count("complete 0 1"), 1);
  EXPECT_EQ(ui->gameplayWindow->state, WindowStates::disabled);
  EXPECT_FALSE(ui->gameplayCanvas->enabled());
  EXPECT_TRUE(ui->resultCanvas->enabled());
  EXPECT_EQ(ui->resultScore->text(), std::to_string(shownScore));
  // Two "s" rings make 12 seeds, so three cobs give 36 points with the multiplier at 1; a raised
  // multiplier can only add to that.
  EXPECT_GE(shownScore, 3 * 12) << "every seed of three cobs, at multiplier 1 or more";
  EXPECT_FLOAT_EQ(ui->failGroup->alpha(), 0);
  EXPECT_FALSE(ui->failGroup->blocksPointer());
  game.lift(0);

  // A tap before the win group has faded in goes through it to nothing.
  game.tap();
  // The level index is still 0 because the early tap found no group that blocks the pointer. The
  // wait below is what makes the next tap count.
  EXPECT_EQ(PlayerStatistics::Level(), 0);
  ASSERT_TRUE(waitForResultTap(ui->winGroup));
  EXPECT_FLOAT_EQ(ui->winGroup->alpha(), 1);
  // The third cob's icon starts its gather just before the result opens, so its fades are given
  // time to end before the pictures are compared.
  settleIcons();
  EXPECT_EQ(pictures(3), (std::vector<std::string>{"gathered", "gathered", "gathered"}));

  // The tap moves on at once; taps while the fade-out runs change nothing.
  game.tap();
  // Progress and label change at the tap, while the windows and the score wait for the fade-out.
  // The checks up to the next runUntil pin down that split.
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
  EXPECT_EQ(ui->resultScore->text(), std::to_string(shownScore)) << "written only when shown";
  // The order matters as well as the set: in both switches the result window reports first and the
  // gameplay window answers after it.
  EXPECT_EQ(shows, (std::vector<std::string>{"result shown", "gameplay hidden", "result hidden",
                                             "gameplay shown"}));
  settleIcons();
  // The new level has a single cob, so one icon comes back and the two that were in use before
  // stay released along with the fourth.
  EXPECT_EQ(icons(),
            (std::vector<Icon>{Icon::Initialized, Icon::Released, Icon::Released, Icon::Released}));
  EXPECT_EQ(pictures(1), (std::vector<std::string>{"regular"}));

  // The next level starts with a new start tap.
  EXPECT_EQ(count("appear"), 3);
  game.tap();
  EXPECT_EQ(count("appear"), 4);
}

TEST_F(GameplayInterfaceTest, ALostLevelReloadsWithItsIconsBackToRegular) {
  game.addLevel({game.cob({.rings = "s"}), game.cob({.rings = "o.....os"})});
  build();
  game.press(0);
  // The first hit doesn't end the level; it sets WasHit and leaves the character invincible for a
  // while.
  ASSERT_TRUE(game.runUntil([&] { return game.character->WasHit; }, 200))
      << "the held finger eats the first cob and runs the second into its first obstacle";
  EXPECT_EQ(count("done 1 cob 0 left 0"), 1);
  game.lift(0);
  // The finger goes back down only after the invincibility has run out, so that the next obstacle
  // contact counts as the one that loses the level.
  ASSERT_TRUE(game.runUntil([&] { return !game.character->IsInvincible(); }, 100));
  game.press(1);  // on the tap area, which is in play
  ASSERT_TRUE(game.runUntil([&] { return resultShown(); }, 200));
  game.lift(1);
  // The second number is the outcome: a won level logs "complete 0 1", a lost one "complete 0 0".
  EXPECT_EQ(count("complete 0 0"), 1);
  // The group of the other outcome must stay both invisible and unresponsive, or it could take the
  // tap meant for the fail group.
  EXPECT_FLOAT_EQ(ui->winGroup->alpha(), 0);
  EXPECT_FALSE(ui->winGroup->interactable());
  settleIcons();
  EXPECT_EQ(icons()[0], Icon::Gathered);
  EXPECT_EQ(icons()[1], Icon::Initialized) << "a lost cob changes no icon";

  ASSERT_TRUE(waitForResultTap(ui->failGroup));
  game.tap();
  EXPECT_EQ(count("next 0"), 1) << "the reload, requested at the tap";
  EXPECT_EQ(ui->levelLabel->text(), "LEVEL 1");
  ASSERT_TRUE(game.runUntil([&] { return !resultShown(); }, 50));
  settleIcons();
  // Both cobs of the level are back in the row, the one eaten before the loss included, so the
  // reload restarts the level from its first cob.
  EXPECT_EQ(icons(), (std::vector<Icon>{Icon::Initialized, Icon::Initialized, Icon::Released,
                                        Icon::Released}));
  EXPECT_EQ(pictures(2), (std::vector<std::string>{"regular", "regular"}));
  EXPECT_EQ(PlayerStatistics::Level(), 0) << "a loss saves nothing";
}

// A press over an interface element is not a start tap, whichever pointer is
// primary; a later press on empty screen is.
TEST_F(GameplayInterfaceTest, APressOnTheSettingsButtonDoesNotStartTheCob) {
  game.addLevel({game.cob({.rings = "ss"})});
  build();
  struct Case {
    const char* what;
    bool mouse;
  };
  for (const Case c : {Case{"a finger", false}, Case{"the mouse", true}}) {
    SCOPED_TRACE(c.what);
    // Taken anew for each pointer, because the first case has already changed the panel. The check
    // below compares with the scale just before this press, whatever it was.
    const float closed = ui->settingsPanel->transform().localScale().x;
    if (c.mouse) {
      game.input().mouseButtonDown(Platform::MouseButton::Left, Interface::settingsAt);
      game.step();
      game.input().mouseButtonUp(Platform::MouseButton::Left, Interface::settingsAt);
      game.step();
    } else {
      game.tap(Interface::settingsAt);
    }
    // Gives the panel's scale some frames to move before it is compared, and a wrongly started cob
    // time to show up in the log.
    game.step(8);
    EXPECT_EQ(count("appear"), 0);
    EXPECT_NE(ui->settingsPanel->transform().localScale().x, closed) << "the panel answered";
  }
  // A second finger on empty screen while the first is down on the button is
  // not the primary pointer either.
  game.press(0, Interface::settingsAt);
  game.press(1);
  EXPECT_EQ(count("appear"), 0);
  game.lift(1);
  game.lift(0, Interface::settingsAt);

  game.input().mouseButtonDown(Platform::MouseButton::Left, Interface::emptyAt);
  game.step();
  EXPECT_EQ(count("appear"), 1);
  game.input().mouseButtonUp(Platform::MouseButton::Left, Interface::emptyAt);
  game.step();
}

TEST_F(GameplayInterfaceTest, TheStartTapsFingerPlaysTheCobOnlyWhileItIsStillDown) {
  struct Case {
    const char* what;
    bool liftBeforeArrival;
  };
  for (const Case c : {Case{"still down", false}, Case{"lifted before", true}}) {
    SCOPED_TRACE(c.what);
    // Each case gets its own scene, since both need a cob that hasn't been started yet. The
    // fixture's own `game` isn't used in this test.
    GameplayScene fresh;
    fresh.addLevel({fresh.cob({.rings = "ssssss"})});
    fresh.start();
    Interface& screen = fresh.buildInterface();
    fresh.step(3);
    fresh.press(0);
    // With the finger gone before the cob is ready, nothing is held on arrival and the teeth must
    // stay off.
    if (c.liftBeforeArrival) fresh.lift(0);
    ASSERT_TRUE(fresh.runUntil([&] { return fresh.corn()->IsReady(); }, 30));
    // Leaves the cob time to spin up after it has become ready; checking at once would find the
    // teeth off in both cases.
    fresh.step(8);
    EXPECT_EQ(fresh.teethOn(), !c.liftBeforeArrival);
    EXPECT_FALSE(screen.tapArea->held()) << "the button's press leaves the area free";
    if (c.liftBeforeArrival) {
      fresh.press(0);  // now on the tap area
      EXPECT_TRUE(fresh.runUntil([&] { return fresh.teethOn(); }, 20));
    }
    fresh.lift(0);
    EXPECT_FALSE(fresh.teethOn()) << "the release stops the cob";
  }
}

TEST_F(GameplayInterfaceTest, TwoFingersOnTheTapAreaMakeOnePress) {
  game.addLevel({game.cob({.rings = "ssssssssss", .travel = 5})});
  build();
  // The start tap is lifted at once, so the cob arrives with no finger down and the presses below
  // are the first to play it.
  game.tap();
  ASSERT_TRUE(game.runUntil([&] { return game.corn()->IsReady(); }, 30));
  game.step();

  game.press(0);
  ASSERT_TRUE(game.runUntil([&] { return game.teethOn(); }, 20));
  game.press(1);
  EXPECT_TRUE(ui->tapArea->held());
  game.lift(1);
  EXPECT_FALSE(game.teethOn()) << "lifting either finger stops the cob";
  EXPECT_FALSE(ui->tapArea->held());
  // A single frame could miss a delayed restart, so the cob is watched for ten while the first
  // finger is still down.
  game.step(10);
  EXPECT_FALSE(game.teethOn()) << "the finger still down does not spin it again";
  game.lift(0);
  game.press(0);
  EXPECT_TRUE(game.runUntil([&] { return game.teethOn(); }, 20)) << "a new press does";
  game.lift(0);
}

TEST_F(GameplayInterfaceTest, TheTapAreaFollowsItsWindowAndForgetsAPressWhenDisabled) {
  game.addLevel({game.cob({.rings = "ssssssssss", .travel = 5})});
  build();
  game.tap();
  ASSERT_TRUE(game.runUntil([&] { return game.corn()->IsReady(); }, 30));
  game.step();

  // Hiding the window must take the tap graphic out with it; otherwise the invisible area would go
  // on catching presses.
  ui->windows->Hide(QUOSK::WindowsManager::Windows::Gameplay);
  EXPECT_FALSE(ui->tapGraphic->enabled());
  game.press(0);
  game.step(10);
  EXPECT_FALSE(game.teethOn()) << "presses no longer reach the tap area";
  game.lift(0);
  ui->windows->Show(QUOSK::WindowsManager::Windows::Gameplay, true);
  EXPECT_TRUE(ui->tapGraphic->enabled());

  game.press(0);
  ASSERT_TRUE(game.runUntil([&] { return game.teethOn(); }, 20));
  // Done in the middle of a press: the area drops its held flag without a release, and the cob
  // keeps running.
  ui->tapArea->setEnabled(false);
  EXPECT_FALSE(ui->tapArea->held());
  EXPECT_FALSE(ui->tapGraphic->enabled());
  game.step();
  EXPECT_TRUE(game.teethOn()) << "disabling the area does not stop the cob";
  game.lift(0);
}

TEST_F(GameplayInterfaceTest, FadesOfZeroLengthEndInTheFrameTheyStart) {
  game.addLevel({game.cob({.rings = "s"})});
  build();
  // The lengths are changed after build() and before the level is played, so both fades of this
  // test run with a duration of 0.
  ui->result->fadeIn.duration = 0;
  ui->result->fadeOut.duration = 0;
  bool inAtOnce = false;
  // The win group is inspected from within the level's own completion event, so a fade that needed
  // even one more frame would leave `inAtOnce` false.
  game.level->onLevelComplete.subscribe(
      [&](int, bool) { inAtOnce = ui->winGroup->alpha() == 1 && ui->winGroup->blocksPointer(); });
  game.press(0);
  ASSERT_TRUE(game.runUntil([&] { return resultShown(); }, 200));
  game.lift(0);
  EXPECT_TRUE(inAtOnce);
  game.tap();
  EXPECT_FALSE(resultShown()) << "hidden in the frame of the tap";
  EXPECT_EQ(ui->gameplayWindow->state, WindowStates::enabled);
  EXPECT_EQ(PlayerStatistics::Level(), 1);
  EXPECT_EQ(ui->score->CurScore(), 0);
}

}  // namespace
