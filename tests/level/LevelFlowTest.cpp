// The level controller over real play: a scripted player that calls Appear,
// Play and Stop on the loaded cob, with the cob's seeds eaten by real trigger
// contacts. Event order and arguments for levels of one and of three cobs,
// the saved level's advance and wrap, losses and reloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameplayScene.hpp"

namespace {

using namespace GameplayTest;
using QUOSK::PlayerStats::PlayerStatistics;
using Lines = std::vector<std::string>;

// Both ends are included: scores(1, 3) gives "score 1", "score 2", "score 3". A from greater than
// to gives an empty list.
Lines scores(int from, int to) {
  Lines out;
  for (int s = from; s <= to; ++s) out.push_back("score " + std::to_string(s));
  return out;
}

// Joins the lists in the order given, so a run of score lines and the fixed lines after it can be
// compared as one exact sequence.
Lines concat(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(LevelFlowTest, OneCobLevelRunsFromLoadToCompleteAndWaitsForTheResultScreen) {
  GameplayScene game;
  // Two rings of 4 seeds make the 8 that the total, the score lines and the final score below all
  // rely on.
  game.addLevel({game.cob({.rings = "ss", .seedsPerRing = 4})});
  // The log is attached once the level is live, after its first load: what
  // the load could raise is watched from before it.
  int raisedAtLoad = 0;
  game.start([&](LevelController& l) {
    noThreshold(l);
    l.onCornSpawned.subscribe([&](CornController*) { ++raisedAtLoad; });
    l.onCornAppear.subscribe([&] { ++raisedAtLoad; });
    l.onCornScoreChanged.subscribe([&](int) { ++raisedAtLoad; });
    l.onNextLevel.subscribe([&](int) { ++raisedAtLoad; });
  });
  ASSERT_NE(game.corn(), nullptr);
  EXPECT_EQ(game.level->TotalCorns(), 8);
  EXPECT_EQ(game.corn()->Transform()->position(), game.corn()->preStartOffset);
  EXPECT_EQ(raisedAtLoad, 0) << "loading raises nothing itself";
  EXPECT_EQ(game.take(), (Lines{"levels 1"}));
  CornController* spawned = nullptr;
  game.level->onCornSpawned.subscribe([&](CornController* c) { spawned = c; });

  ASSERT_TRUE(game.appear());
  EXPECT_EQ(game.take(), (Lines{"spawned", "appear", "LevelStarted 0", "appeared"}));
  EXPECT_EQ(spawned, game.corn()) << "announced with the loaded cob";

  ASSERT_TRUE(game.play());
  EXPECT_EQ(game.take(), (Lines{"eating 1"}));
  int doneScore = -1;
  bool doneAtEnd = true;
  // The cob is read inside the event because it is already gone a few frames later. The -1 in
  // doneScore doubles as the "not yet" mark that ends the wait below.
  game.level->onCornDone.subscribe([&](bool) {
    doneScore = game.corn()->Score();
    doneAtEnd = game.corn()->Transform()->position() == game.corn()->endOffset;
  });
  ASSERT_TRUE(game.runUntil([&] { return doneScore >= 0; }));
  EXPECT_EQ(game.take(),
            concat({scores(1, 8),
                    {"eating 0", "LevelFinished 1 1 0", "done 1 cob 0 left 0", "complete 0 1"}}));
  EXPECT_EQ(doneScore, 8);
  EXPECT_FALSE(doneAtEnd) << "done by score, before the end";

  game.step(30);
  EXPECT_TRUE(game.take().empty()) << "nothing more until the result screen";
  EXPECT_EQ(game.corn(), nullptr) << "the finished cob is gone";
  EXPECT_EQ(game.level->CornIndex(), 0);
  EXPECT_EQ(PlayerStatistics::Level(), 0);

  // The win is saved only here, not at completion: the saved level goes from 0 to 1. The "next"
  // line carries the index in the list instead, and with a single level 1 wraps to 0. The new cob
  // is announced a frame later.
  game.level->LoadNextCorn();
  EXPECT_EQ(PlayerStatistics::Level(), 1);
  EXPECT_EQ(game.take(), (Lines{"next 0"}));
  game.step();
  EXPECT_EQ(game.take(), (Lines{"spawned"}));
  ASSERT_NE(game.corn(), nullptr);
  EXPECT_EQ(game.corn()->Score(), 0);
}

TEST(LevelFlowTest, ThreeCobLevelFinishesEachCobAndCompletesOnce) {
  GameplayScene game;
  CornController* first = game.cob({.rings = "s", .seedsPerRing = 3});
  CornController* second = game.cob({.rings = "ss", .seedsPerRing = 3});
  CornController* third = game.cob({.rings = "sss", .seedsPerRing = 3});
  game.addLevel({first, second, third});
  game.start(noThreshold);
  ASSERT_TRUE(game.appear());
  ASSERT_TRUE(game.play());
  game.take();

  // Later cobs come in by themselves; the player only holds the screen.
  Lines seen;
  for (int cob = 0; cob < 3; ++cob) {
    // One, two and three rings of 3 seeds give 3, 6 and 9. The total is that of the loaded cob,
    // not the 18 of the whole level.
    const int seeds = 3 * (cob + 1);
    EXPECT_EQ(game.level->TotalCorns(), seeds);
    ASSERT_TRUE(game.runUntil([&] {
      // lines() looks at the log without emptying it, so the take() after the wait still holds the
      // whole run from "score 1". Only the start of the line is matched, as the rest names the
      // cob.
      for (const auto& l : game.lines()) {
        if (l.rfind("done", 0) == 0) return true;
      }
      return false;
    }));
    // The closing line depends on what follows: after cobs 0 and 1 the next cob is loaded at once
    // and reports its zero score, while after cob 2 the level completes.
    EXPECT_EQ(game.take(), concat({scores(1, seeds),
                                   {"eating 0", "LevelFinished 1 1 0",
                                    "done 1 cob " + std::to_string(cob) + " left 0",
                                    cob < 2 ? "score 0" : "complete 0 1"}}))
        << "cob " << cob;
    if (cob == 2) break;
    game.step();  // the rest of the done frame: the old cob goes
    EXPECT_EQ(game.take(), (Lines{"spawned", "appear", "LevelStarted 0"}))
        << "announced one frame after the load, then it comes into view";
    ASSERT_NE(game.corn(), nullptr);
    // No appear() here, unlike for the first cob: this one moves into view unaided, and the test
    // waits until it is ready before playing.
    ASSERT_TRUE(game.runUntil([&] { return game.corn()->IsReady(); }));
    EXPECT_EQ(game.take(), (Lines{"appeared"}));
    ASSERT_TRUE(game.play());
    // Drops the line that play() logs, so the next round's comparison starts at "score 1".
    game.take();
  }
  game.step();
  EXPECT_EQ(game.level->CornIndex(), 2) << "kept until the result screen moves on";
  EXPECT_EQ(game.corn(), nullptr);
}

TEST(LevelFlowTest, TheNextCobOfALevelReportsAZeroScoreRightAfterTheDoneCob) {
  GameplayScene game;
  game.addLevel(
      {game.cob({.rings = "s", .seedsPerRing = 2}), game.cob({.rings = "s", .seedsPerRing = 2})});
  game.start(noThreshold);
  ASSERT_TRUE(game.appear());
  game.take();
  ASSERT_TRUE(game.play());
  // The index moves on when the second cob is loaded, so the wait ends before that cob is
  // announced and "score 0" is the last line.
  ASSERT_TRUE(game.runUntil([&] { return game.level->CornIndex() == 1; }));
  EXPECT_EQ(game.take(), (Lines{"eating 1", "score 1", "score 2", "eating 0", "LevelFinished 1 1 0",
                                "done 1 cob 0 left 0", "score 0"}));
  EXPECT_EQ(game.level->Score(), 0);
}

TEST(LevelFlowTest, SavedLevelSelectsTheLevelAdvancesOnWinsAndWraps) {
  // The argument is the saved level. With three levels, 7 selects index 1, since 7 % 3 = 1.
  GameplayScene game(7);
  // Levels told apart by their seed counts.
  game.addLevel({game.cob({.rings = "s", .seedsPerRing = 1})});
  game.addLevel({game.cob({.rings = "s", .seedsPerRing = 2})});
  game.addLevel({game.cob({.rings = "s", .seedsPerRing = 3})});
  game.start(noThreshold);

  struct Pass {
    int saved, index, seeds;
  };
  // The passes form a chain: each starts from the saved level that the previous win left behind. 9
  // % 3 = 0 is the wrap back to the first level, whose cob has one seed.
  for (Pass p : {Pass{7, 1, 2}, Pass{8, 2, 3}, Pass{9, 0, 1}}) {
    SCOPED_TRACE("saved level " + std::to_string(p.saved));
    EXPECT_EQ(PlayerStatistics::Level(), p.saved);
    EXPECT_EQ(game.level->LevelIndex(), p.index);
    EXPECT_EQ(game.level->TotalCorns(), p.seeds);
    // Empties the log so that the fixed positions checked below count from "spawned".
    game.take();
    ASSERT_TRUE(game.appear());
    ASSERT_TRUE(game.play());
    ASSERT_TRUE(game.runUntil([&] { return game.corn() == nullptr; }));
    Lines lines = game.take();
    // spawned, appear, LevelStarted, appeared, ..., LevelFinished, done, complete
    ASSERT_GE(lines.size(), 7u) << "pass at saved level " << p.saved;
    EXPECT_EQ(lines[1], "appear");
    EXPECT_EQ(lines[2], "LevelStarted " + std::to_string(p.saved));
    EXPECT_EQ(lines.back(), "complete " + std::to_string(p.index) + " 1");
    // The number of score lines differs from level to level, so the closing lines are found from
    // the end. The size check above keeps this index in range.
    EXPECT_EQ(lines[lines.size() - 3], "LevelFinished 1 1 " + std::to_string(p.saved));
    game.level->LoadNextCorn();
    EXPECT_EQ(game.take(), (Lines{"next " + std::to_string((p.index + 1) % 3)}));
  }
  EXPECT_EQ(PlayerStatistics::Level(), 10);
}

TEST(LevelFlowTest, ALossKeepsTheSavedLevelAndReloadReplaysTheSameLevel) {
  // Saved level 5 over two levels selects index 1, the one with two cobs.
  GameplayScene game(5);
  game.addLevel({game.cob({.rings = "s"})});
  game.addLevel({game.cob({.rings = "ss"}), game.cob({.rings = "s"})});
  game.start(noThreshold);
  ASSERT_TRUE(game.appear());
  game.take();

  game.level->Lose();
  // Nothing was eaten, so all 12 seeds of the first cob are left. A loss reports LevelFinished
  // before eating stops; a win reports it after.
  EXPECT_EQ(game.take(),
            (Lines{"LevelFinished 0 2 5", "eating 0", "done 0 cob 0 left 12", "complete 1 0"}));
  EXPECT_EQ(game.level->State(), CornState::Idle) << "None, then Idle from the cob's stop";
  game.step();
  EXPECT_EQ(game.corn(), nullptr);
  EXPECT_FALSE(game.drill->gameObject().activeSelf()) << "the drill hides at the level's end";
  EXPECT_EQ(PlayerStatistics::Level(), 5);

  // "next" repeats index 1 because the saved level did not move. As with a won level, the cob is
  // announced a frame later.
  game.level->ReloadLevel();
  EXPECT_EQ(game.take(), (Lines{"next 1"}));
  EXPECT_EQ(game.level->CornIndex(), 0);
  EXPECT_EQ(game.level->TotalCorns(), 12) << "the level's first cob again";
  game.step();
  EXPECT_EQ(game.take(), (Lines{"spawned"}));
  ASSERT_NE(game.corn(), nullptr);
  EXPECT_TRUE(game.drill->gameObject().activeSelf());
  EXPECT_EQ(game.drill->Transform()->position(), game.corn()->preStartOffset + game.drill->offset);
  EXPECT_EQ(PlayerStatistics::Level(), 5);
}

TEST(LevelFlowTest, AMissingCobTemplateIsReportedAndKeepsTheLoadedCob) {
  GameplayScene game;
  game.addLevel({game.cob({.rings = "s"})});
  game.levels->push_back(Level{"empty", {}});
  game.start(noThreshold);
  CornController* loaded = game.corn();
  ASSERT_NE(loaded, nullptr);

  // Capturing starts after the first, successful load, so the single message counted belongs to
  // the load below.
  Platform::Log::Capture log;
  game.level->LoadNextCorn();  // passes level 0 and finds level 1 without cobs
  EXPECT_EQ(log.countContaining("has no cob template"), 1u);
  EXPECT_EQ(game.corn(), loaded) << "the previous cob is kept, not released first";
  // A finished cob disappears only with the following frame, so the cob is checked again after a
  // step.
  game.step();
  EXPECT_EQ(game.corn(), loaded);
}

TEST(LevelFlowTest, AnEmptyLevelListLoadsNothingAndStillRunsTheHeat) {
  GameplayScene game;
  // The capture must exist before start(), because the first load happens there and is what
  // reports the missing template.
  Platform::Log::Capture log;
  game.start();
  int heatReports = 0;
  // Subscribed after start(), so the count covers just the three frames stepped below.
  game.level->onCornHeatChanged.subscribe([&](float) { ++heatReports; });
  EXPECT_EQ(log.countContaining("has no cob template"), 1u);
  EXPECT_EQ(game.level->LevelIndex(), 0);
  EXPECT_EQ(game.level->Score(), 0);
  EXPECT_EQ(game.level->TotalCorns(), 0);
  game.step(3);
  EXPECT_EQ(heatReports, 3);
}

}  // namespace
