/*
 * Checks that the graphic catches the pointer with an empty mesh, ignores requests to rebuild, and
 * logs each crossing of the screen's edge.
 */
#include "ui/NonDrawingGraphic.hpp"

#include <gtest/gtest.h>

#include "platform/HeadlessDriver.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/device/Screen.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasSystem.hpp"
#include "platform/ui/RectTransform.hpp"

namespace {

using Platform::LogLevel;

// It draws nothing and asks for nothing, yet takes the pointer like any
// graphic, and tells the log when it goes off screen and back.
TEST(NonDrawingGraphicTest, TakesThePointerDrawsNothingAndLogsCullingChanges) {
  Platform::Screen::resetSize();
  Platform::Scene scene;
  Platform::HeadlessDriver driver{scene};
  Platform::GameObject* canvas = scene.createObject("canvas");
  canvas->addComponent<Platform::Canvas>();
  Platform::GameObject* o = scene.createObject("catcher", &canvas->transform());
  auto* rect = o->addComponent<Platform::RectTransform>();
  rect->stretchToParent();
  auto* graphic = o->addComponent<Corn::UI::NonDrawingGraphic>();
  driver.step();

  EXPECT_EQ(graphic->mesh().vertexCount(), 0u);
  // Uses up the flag left by the object's creation, so the check below speaks for setAllDirty()
  // alone.
  graphic->takeMaterialDirty();
  graphic->setAllDirty();
  EXPECT_EQ(graphic->mesh().vertexCount(), 0u);
  EXPECT_FALSE(graphic->takeMaterialDirty()) << "rebuild requests are dropped";
  EXPECT_TRUE(scene.service<Platform::CanvasSystem>().isOverInterface({540, 960}));

  Platform::Log::Capture log;
  // Fixed anchors and a size of 100 replace the stretched layout, so that moving the position can
  // carry the whole rectangle off the screen.
  rect->setAnchors({0, 0}, {0, 0});
  rect->setSizeDelta({100, 100});
  rect->setAnchoredPosition({-5000, -5000});
  driver.step();
  ASSERT_TRUE(graphic->culled());
  rect->setAnchoredPosition({540, 960});
  driver.step();
  // Two messages for two crossings: one on leaving at -5000, one on returning to {540, 960}.
  EXPECT_EQ(log.count(LogLevel::Info, "[NonDrawingGraphic] OnCullingChanged at catcher"), 2u);
}

}  // namespace
