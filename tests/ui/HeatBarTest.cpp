/*
 * Checks that the heat bar turns the level's heat into height and colour, first with heat values
 * raised by hand and then with the heat of a held cob.
 */
#include <gtest/gtest.h>

#include "LevelRig.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/HeatBar.hpp"

namespace {

using namespace Platform;
using Assets::Code::UI::HeatBar;

TEST(HeatBar, HeightFollowsTheHeatWidthStaysColourFromTheGradient) {
  UiTest::LevelRig rig;
  const Gradient gradient({{Color(0, 0, 1, 1), 0.0f}, {Color(1, 0, 0, 1), 1.0f}}, {});
  Image* image = nullptr;
  RectTransform* rect = nullptr;
  rig.build({rig.cobTemplate(20)}, [&](Corn::LevelSystem::LevelController& level) {
    GameObject* o = rig.scene.createObject("heat");
    // Kept inactive until its fields are set, so the bar comes alive with its level and image in
    // place.
    o->setActive(false);
    rect = o->addComponent<RectTransform>();
    rect->setSizeDelta({30, 10});
    image = o->addComponent<Image>();
    auto* heatBar = o->addComponent<HeatBar>();
    heatBar->bar = image;
    heatBar->heatGradient = gradient;
    heatBar->levelController = &level;
    heatBar->maxHeight = 200;
    o->setActive(true);
  });

  for (float heat : {0.0f, 0.25f, 1.0f}) {
    rig.level->onCornHeatChanged.raise(heat);
    // Height is heat times maxHeight: 0.25 of 200 gives 50, while the width keeps the 30 it was
    // set up with.
    EXPECT_EQ(rect->sizeDelta(), Vector2(30, 200 * heat)) << heat;
    EXPECT_EQ(image->color(), gradient.evaluate(heat)) << heat;
  }

  rig.hold();  // the level heats up frame by frame and reports it every frame
  rig.driver.step(10);
  ASSERT_GT(rig.level->Heat(), 0.0f);
  EXPECT_FLOAT_EQ(rect->sizeDelta().y, 200 * rig.level->Heat());
  EXPECT_EQ(rect->sizeDelta().x, 30);
}

}  // namespace
