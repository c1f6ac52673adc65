/*
 * Runs the launch-link SDK together with the scene's analytics, frame by frame, from
 * initialisation to the answered links.
 */
#include <gtest/gtest.h>

#include "analytics/AddAnalytics.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/analytics/LaunchLinksSocialSdk.hpp"

using namespace Platform;

TEST(LaunchLinksSocialSdk, InitialisesAndAnswersOnLaterFramesOfTheGameScene) {
  LaunchLinksSocialSdk sdk("https://apps.example.com/corn?ref=bookmark", "");
  // Has to be current before addAnalytics(), whose component starts the initialisation.
  SocialSdk::setCurrent(&sdk);
  Log::Capture log;
  Scene scene;
  Game::addAnalytics(scene);
  EXPECT_FALSE(sdk.isInitialized());

  scene.tick(0.02f);  // initialisation completes; the links are asked for
  EXPECT_TRUE(sdk.isInitialized());
  EXPECT_EQ(sdk.activations(), 1);
  EXPECT_TRUE(log.entries().empty());

  scene.tick(0.02f);  // both links are answered
  // The app link has a query without request_ids, hence the error; the deferred link is empty,
  // hence the information line.
  EXPECT_EQ(log.count(LogLevel::Error, "DeepLinkCallback ALARM!!!!!!!"), 1u);
  EXPECT_EQ(log.count(LogLevel::Info, "DeferredDeepLinkCallback_ALARM!!!!!!!"), 1u);
  EXPECT_EQ(log.entries().size(), 2u);

  // Another frame adds no line, so neither link is answered twice.
  scene.tick(0.02f);
  EXPECT_EQ(log.entries().size(), 2u);
  SocialSdk::setCurrent(nullptr);
}
