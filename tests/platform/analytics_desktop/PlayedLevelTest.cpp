// A level played in the gameplay scene with analytics added the way the game
// adds it: its start and finish reach a local collector through the outbox.
#include <gtest/gtest.h>

#include "LocalCollector.hpp"
#include "analytics/AddAnalytics.hpp"
#include "platform/analytics_desktop/DesktopAnalyticsSdk.hpp"
#include "platform/prefs/PrefsTestSupport.hpp"
#include "support/GameplayScene.hpp"

using namespace GameplayTest;
using namespace Platform::AnalyticsDesktop;

TEST(PlayedLevel, ItsStartAndFinishReachTheCollector) {
  PrefsTest::TempFolder folder;
  AnalyticsDesktopTest::LocalCollector collector;
  AnalyticsOptions options;
  options.outboxFile = folder / kOutboxFileName;
  options.collectorUrl = collector.url();
  DesktopAnalyticsSdk sdk(std::move(options));
  Platform::AnalyticsSdk::setCurrent(&sdk);
  {
    GameplayScene game(4);
    Game::addAnalytics(game.scene);
    game.addLevel({game.cob({.rings = "ss", .seedsPerRing = 4})});
    game.start([](LevelController& l) { l.heatThreshold = 1.0f; });
    ASSERT_TRUE(game.appear());
    ASSERT_TRUE(game.play());
    bool complete = false;
    game.level->onLevelComplete.subscribe([&](int, bool) { complete = true; });
    ASSERT_TRUE(game.runUntil([&] { return complete; }));
  }
  // Frames run faster than a request here; the main thread's side goes on.
  ASSERT_TRUE(AnalyticsDesktopTest::pumpUntil(sdk, [&] { return collector.acceptedCount() >= 2; }));
  Platform::AnalyticsSdk::setCurrent(nullptr);
  auto events = collector.accepted();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["name"], "level_start");
  EXPECT_EQ(events[0]["params"].dump(),
            R"({"level_number":4,"level_name":"Level_4","level_count":4,"level_diff":"standart",)"
            R"("level_loop":1,"level_random":false})");
  EXPECT_EQ(events[1]["name"], "level_finish");
  EXPECT_EQ(events[1]["params"]["result"], "Won");
  EXPECT_EQ(events[1]["params"]["progress"], 1);
  EXPECT_EQ(events[1]["params"]["level_number"], 4);
}
