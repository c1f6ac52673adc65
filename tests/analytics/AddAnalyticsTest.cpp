/*
 * Checks that setting up analytics twice in one scene adds nothing the second time, with a
 * recording SDK to show any doubled report.
 */
#include <gtest/gtest.h>

#include "RecordingSdk.hpp"
#include "analytics/AddAnalytics.hpp"
#include "analytics/Analytics.hpp"
#include "analytics/LvlEvents.hpp"
#include "level/LevelController.hpp"
#include "platform/Scene.hpp"

using namespace Platform;

TEST(AddAnalytics, PutsOneOfEachInTheSceneHoweverOftenItIsCalled) {
  Log::Capture log;
  AnalyticsTest::RecordingSdk sdk(log);
  Scene scene;
  GameObject* first = Game::addAnalytics(scene);
  EXPECT_EQ(Game::addAnalytics(scene), first);
  EXPECT_EQ(scene.findObjectsOfType<QUOSK::Analytics::LvlEvents>().size(), 1u);
  EXPECT_EQ(scene.findObjectsOfType<QUOSK::Analytics::Analytics>().size(), 1u);
  // One level start gives two calls, a report and its flush; a second LvlEvents listening to the
  // same event would make it four.
  Corn::LevelSystem::LevelController::LevelStarted.raise(2);
  EXPECT_EQ(sdk.calls.size(), 2u);
}
