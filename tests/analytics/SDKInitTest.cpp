/*
 * Checks the tween settings in force once an SDKInit component has been created.
 */
#include <gtest/gtest.h>

#include "analytics/SDKInit.hpp"
#include "platform/Scene.hpp"
#include "platform/tween/Tweens.hpp"

using namespace Platform;

TEST(SDKInit, StartsTheTweenLibraryWithRecyclingAndSafeModeAtCreation) {
  Scene scene;
  Tweens& tweens = scene.service<Tweens>();
  // Sets both switches off and another log level first, so the expectations hold only if SDKInit
  // really replaces them.
  tweens.init(false, false, TweenLogLevel::Verbose);
  scene.createObject("sdk")->addComponent<SDKInit>();
  EXPECT_TRUE(tweens.recycleAllByDefault());
  EXPECT_TRUE(tweens.safeMode());
  EXPECT_EQ(tweens.logLevel(), TweenLogLevel::Default);
}
