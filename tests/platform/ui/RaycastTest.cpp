/*
 * Checks which graphics lie under a screen point and in what order, by asking
 * EventSystem::raycastAll() directly without sending any press. Each test builds overlapping
 * elements, then changes canvases, groups, raycast targets or active states and compares the hits,
 * top-most first. Changes show up in the next query with no driver.step() between.
 */
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/CanvasSystem.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/UIGroup.hpp"

namespace UiTest {
namespace {

class RaycastTest : public UiFixture {
 protected:
  // Joins the hit names in the order raycastAll() gives them, so one string comparison checks both
  // membership and order. An empty string means nothing was hit.
  std::string hitsAt(Vector2 p) {
    std::vector<RaycastResult> hits;
    PointerEventData e(&scene.service<EventSystem>());
    e.position = p;
    scene.service<EventSystem>().raycastAll(e, hits);
    std::string names;
    for (const RaycastResult& h : hits) names += (names.empty() ? "" : " ") + h.gameObject->name;
    return names;
  }
};

TEST_F(RaycastTest, TopMostFirstAcrossSiblingsChildrenAndCanvases) {
  GameObject* back = element("back", {540, 960}, {1080, 1920});
  back->addComponent<Image>();
  element("panel", {500, 500}, {400, 400}, back)->addComponent<Image>();
  GameObject* later = element("later", {500, 500}, {100, 100});
  later->addComponent<Image>();
  // A second canvas drawn above the first, though created before nothing else.
  GameObject* overlay = scene.createObject("Overlay");
  // The higher sorting order puts everything on this canvas above the fixture's canvas, whatever
  // the order of the objects.
  overlay->addComponent<Canvas>()->sortingOrder = 5;
  element("popup", {500, 500}, {50, 50}, overlay)->addComponent<Image>();

  EXPECT_EQ(hitsAt({500, 500}), "popup later panel back");
  // The popup spans only 475..525 in x, while "later" spans 450..550, so x = 540 misses the first
  // and hits the second.
  EXPECT_EQ(hitsAt({540, 500}), "later panel back");
  EXPECT_EQ(hitsAt({100, 1800}), "back");
  EXPECT_EQ(hitsAt({2000, 500}), "");
}

TEST_F(RaycastTest, WhatLetsThePointerThrough) {
  GameObject* bottom = element("bottom", {500, 500}, {200, 200});
  bottom->addComponent<Image>();
  GameObject* top = element("top", {500, 500}, {200, 200});
  auto* topImage = top->addComponent<Image>();
  // Positions count from the parent's lower-left corner, so (100, 100) in the 200 wide parent puts
  // this at its centre, screen (500, 500).
  GameObject* inner = element("inner", {100, 100}, {50, 50}, top);
  inner->addComponent<Image>();
  auto* group = top->addComponent<UIGroup>();
  ASSERT_EQ(hitsAt({500, 500}), "inner top bottom");

  group->setBlocksPointer(false);  // the whole branch lets it through
  EXPECT_EQ(hitsAt({500, 500}), "bottom");
  group->setEnabled(false);  // a disabled group has no say
  EXPECT_EQ(hitsAt({500, 500}), "inner top bottom");

  // Unlike the group's setting, this affects a single graphic: the child still takes the pointer.
  topImage->setRaycastTarget(false);
  EXPECT_EQ(hitsAt({500, 500}), "inner bottom");
  inner->getComponent<Image>()->setEnabled(false);
  EXPECT_EQ(hitsAt({500, 500}), "bottom");
  inner->getComponent<Image>()->setEnabled(true);
  // The child's image has just been enabled again, so its absence here comes from the inactive
  // parent.
  top->setActive(false);
  EXPECT_EQ(hitsAt({500, 500}), "bottom");
}

TEST_F(RaycastTest, DisabledCanvasHidesItsBranchIncludingNestedCanvases) {
  GameObject* a = element("a", {500, 500}, {200, 200});
  a->addComponent<Image>();
  GameObject* nested = element("nested", {100, 100}, {200, 200}, a);
  auto* nestedCanvas = nested->addComponent<Canvas>();
  element("b", {100, 100}, {50, 50}, nested)->addComponent<Image>();
  ASSERT_EQ(hitsAt({500, 500}), "b a");
  EXPECT_TRUE(nestedCanvas->isVisible());

  // Disabling the inner canvas removes only its own branch; the parent's graphic is still hit.
  nestedCanvas->setEnabled(false);
  EXPECT_EQ(hitsAt({500, 500}), "a");
  nestedCanvas->setEnabled(true);
  canvas->setEnabled(false);
  EXPECT_EQ(hitsAt({500, 500}), "");
  // The nested canvas is itself enabled, but visibility also depends on the canvases above it.
  // Drawing follows the same rule, so nothing is collected below.
  EXPECT_FALSE(nestedCanvas->isVisible());
  std::vector<Graphic*> drawn;
  scene.service<CanvasSystem>().collectGraphics(drawn);
  EXPECT_TRUE(drawn.empty());
}

}  // namespace
}  // namespace UiTest
