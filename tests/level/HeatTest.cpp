// The level controller's heat model, driven by a real spinning cob: heating
// only while the teeth are on the spinning cob, cooling otherwise, clamping,
// threshold crossings both ways, and the never-reset cumulative heat.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/GameplayScene.hpp"

namespace {

using namespace GameplayTest;

// A long cob without seeds: it spins until its far end, long after the test.
CobShape longCob() {
  return {.rings = "", .travel = 100};
}

int count(const std::vector<std::string>& lines, const std::string& what) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), what));
}

TEST(HeatTest, SpinningHeatsIdlingCoolsWithinZeroToOne) {
  GameplayScene game;
  game.addLevel({game.cob(longCob())});
  game.start();  // heating 0.5/s, cooling -0.25/s, threshold 0.5
  int heatReports = 0;
  float lastHeat = -1;
  game.level->onCornHeatChanged.subscribe([&](float heat) {
    ++heatReports;
    lastHeat = heat;
  });
  game.step(10);
  EXPECT_EQ(game.level->Heat(), 0.0f) << "cooling stops at 0";
  EXPECT_EQ(heatReports, 10) << "reported every frame, with no cob in play";

  ASSERT_TRUE(game.appear());
  game.corn()->Play();
  game.step(4);  // accelerating: the teeth are not on yet
  EXPECT_EQ(game.level->Heat(), 0.0f);
  ASSERT_TRUE(game.play());
  const float start = game.level->CumulativeHeat();
  game.step(50);  // one second of spinning
  EXPECT_NEAR(game.level->Heat(), 0.5f, 0.011f);
  EXPECT_NEAR(game.level->CumulativeHeat() - start, 0.5f, 0.011f);

  game.step(100);
  EXPECT_EQ(game.level->Heat(), 1.0f) << "two seconds of spinning at 0.5 fill it; it stays there";
  EXPECT_EQ(lastHeat, 1.0f);
  EXPECT_GT(game.level->CumulativeHeat(), 1.4f) << "the cumulative heat is not clamped";

  game.corn()->Stop();  // teeth off; the cob keeps spinning but that cools
  game.step(20);
  EXPECT_NEAR(game.level->Heat(), 1.0f - 0.25f * 0.4f, 0.006f);
  const float cumulative = game.level->CumulativeHeat();
  game.step(10);
  EXPECT_EQ(game.level->CumulativeHeat(), cumulative);
  EXPECT_EQ(game.level->PrevHeat(), game.level->Heat());
}

TEST(HeatTest, ThresholdIsRaisedOnceOnEachCrossing) {
  GameplayScene game;
  game.addLevel({game.cob(longCob())});
  game.start();
  ASSERT_TRUE(game.appear());
  ASSERT_TRUE(game.play());
  game.take();

  bool sawUp = false;
  game.level->onHeatThreshold.subscribe([&](bool up) {
    if (up) {
      sawUp = true;
      EXPECT_GE(game.level->Heat(), 0.5f);
      EXPECT_LT(game.level->PrevHeat(), 0.5f) << "PrevHeat is still the last frame's";
    }
  });
  game.step(200);  // up to 1 and held there
  EXPECT_TRUE(sawUp);
  std::vector<std::string> lines = game.take();
  EXPECT_EQ(count(lines, "threshold 1"), 1) << "holding the heat above raises nothing further";
  EXPECT_EQ(count(lines, "threshold 0"), 0);

  game.corn()->Stop();
  game.step(200);  // down to 0
  lines = game.take();
  EXPECT_EQ(count(lines, "threshold 1"), 0);
  EXPECT_EQ(count(lines, "threshold 0"), 1);
}

TEST(HeatTest, ThresholdAtTheEndsOfTheRange) {
  struct Case {
    float threshold;
    int ups;
  };
  for (Case c : {Case{1.0f, 1}, Case{0.0f, 0}}) {
    SCOPED_TRACE("threshold " + std::to_string(c.threshold));
    GameplayScene game;
    game.addLevel({game.cob(longCob())});
    game.start([&](LevelController& l) { l.heatThreshold = c.threshold; });
    ASSERT_TRUE(game.appear());
    ASSERT_TRUE(game.play());
    bool atOne = false;
    game.level->onHeatThreshold.subscribe([&](bool) { atOne = game.level->Heat() == 1.0f; });
    game.step(150);
    game.corn()->Stop();
    game.step(250);
    const std::vector<std::string> lines = game.take();
    EXPECT_EQ(count(lines, "threshold 1"), c.ups);
    EXPECT_EQ(count(lines, "threshold 0"), c.ups);
    if (c.ups) {
      EXPECT_FALSE(atOne) << "the last event is the downward one";
    }
  }
}

TEST(HeatTest, HeatCarriesAcrossCobsAndLevels) {
  GameplayScene game;
  game.addLevel({game.cob({.rings = "s"}), game.cob({.rings = "s"})});
  game.start();
  ASSERT_TRUE(game.appear());
  ASSERT_TRUE(game.play());
  ASSERT_TRUE(game.runUntil([&] { return game.level->CornIndex() == 1; }));
  const float afterFirst = game.level->CumulativeHeat();
  const float heat = game.level->Heat();
  EXPECT_GT(afterFirst, 0.0f);
  game.step();  // the load does not reset it; only idling cools it
  EXPECT_NEAR(game.level->Heat(), heat - 0.25f * kStep, 1e-5f);

  ASSERT_TRUE(game.runUntil([&] { return game.corn()->IsReady(); }));
  ASSERT_TRUE(game.play());
  ASSERT_TRUE(game.runUntil([&] { return game.corn() == nullptr; }));
  EXPECT_GT(game.level->CumulativeHeat(), afterFirst);
  const float beforeNext = game.level->CumulativeHeat();
  game.level->LoadNextCorn();
  game.step();
  EXPECT_EQ(game.level->CumulativeHeat(), beforeNext);
}

}  // namespace
