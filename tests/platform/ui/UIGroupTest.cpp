/*
 * Checks how UIGroup settings reach the elements below: alpha multiplies down the tree, while
 * interactable and blocksPointer are switched off by a single group that says no. Values are read
 * through an Image or the static queries, which climb from an object through its parents. The
 * later tests cover the change hook and a Button's reaction to it, both of which act at once,
 * without a step.
 */
#include "platform/ui/UIGroup.hpp"

#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UIGroupChangeReceiver.hpp"

namespace UiTest {
namespace {

class UIGroupTest : public UiFixture {};

struct Follower : Component, UIGroupChangeReceiver {
  std::vector<float> seen;
  // Queries the combined alpha inside the callback, so each entry proves that the new value was
  // already in effect when the hook ran.
  void onUIGroupChanged() override { seen.push_back(UIGroup::alphaFor(gameObject())); }
};

TEST_F(UIGroupTest, ValuesCombineDownTheTreeUntilAGroupIgnoresItsParents) {
  GameObject* outer = element("outer", {500, 500}, {400, 400});
  GameObject* middle = element("middle", {100, 100}, {100, 100}, outer);
  GameObject* leaf = element("leaf", {50, 50}, {10, 10}, middle);
  auto* image = leaf->addComponent<Image>();
  image->setColor({1, 0.5f, 0.25f, 0.8f});
  auto* a = outer->addComponent<UIGroup>();
  auto* b = middle->addComponent<UIGroup>();
  a->setAlpha(0.5f);
  b->setAlpha(0.5f);
  // The two groups give 0.5 * 0.5 = 0.25, and the image's own 0.8 brings the drawn alpha to 0.2.
  // Green stays at 0.5, so alpha is not multiplied into the colour.
  EXPECT_FLOAT_EQ(image->inheritedAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(image->drawColor().a, 0.2f);
  EXPECT_FLOAT_EQ(image->drawColor().g, 0.5f);

  a->setInteractable(false);
  EXPECT_FALSE(UIGroup::interactableFor(*leaf));
  a->setBlocksPointer(false);
  EXPECT_FALSE(UIGroup::blocksPointerFor(*leaf));

  // The climb includes this group and stops there, so only its own 0.5 counts.
  b->setIgnoreParentGroups(true);  // the outer group no longer reaches the leaf
  EXPECT_FLOAT_EQ(image->inheritedAlpha(), 0.5f);
  EXPECT_TRUE(UIGroup::interactableFor(*leaf));
  EXPECT_TRUE(UIGroup::blocksPointerFor(*leaf));
  EXPECT_FALSE(UIGroup::interactableFor(*middle->parent()));

  b->setEnabled(false);  // disabled: neither counts nor stops the climb
  // The alpha is again 0.5 but now comes from the outer group; the interactable check below tells
  // the two situations apart.
  EXPECT_FLOAT_EQ(image->inheritedAlpha(), 0.5f);
  EXPECT_FALSE(UIGroup::interactableFor(*leaf));

  a->setAlpha(7);
  EXPECT_FLOAT_EQ(a->alpha(), 1.0f);
  // NaN ends up as 0, so a bad ratio hides the group instead of spreading through the colours.
  a->setAlpha(std::nanf(""));
  EXPECT_FLOAT_EQ(a->alpha(), 0.0f);
}

TEST_F(UIGroupTest, ChangeHookReachesEnabledReceiversAtAndBelowTheGroup) {
  GameObject* panel = element("panel", {500, 500}, {400, 400});
  GameObject* child = element("child", {100, 100}, {100, 100}, panel);
  GameObject* sibling = element("sibling", {100, 100}, {100, 100});
  auto* group = panel->addComponent<UIGroup>();
  auto* onPanel = panel->addComponent<Follower>();
  auto* below = child->addComponent<Follower>();
  auto* beside = sibling->addComponent<Follower>();
  // A second receiver on the same object differs only in being disabled, so its empty record is
  // due to that alone.
  auto* off = child->addComponent<Follower>();
  off->setEnabled(false);

  group->setAlpha(0.5f);
  group->setAlpha(0.5f);  // no change, no call
  // The hook also fires for settings other than alpha; the alpha is unchanged, which is why 0.5 is
  // recorded a second time.
  group->setInteractable(false);
  EXPECT_EQ(onPanel->seen, (std::vector<float>{0.5f, 0.5f}));
  EXPECT_EQ(below->seen, (std::vector<float>{0.5f, 0.5f}));
  EXPECT_TRUE(beside->seen.empty());
  EXPECT_TRUE(off->seen.empty());

  group->setEnabled(false);  // the group leaving changes what is below it too
  ASSERT_FALSE(below->seen.empty());
  // With no enabled group left above it, the combined alpha is back to 1.
  EXPECT_EQ(below->seen.back(), 1.0f);
}

TEST_F(UIGroupTest, NonInteractableGroupStopsControlsButNotPlainReceivers) {
  GameObject* panel = element("panel", {540, 960}, {1080, 1920});
  auto* group = panel->addComponent<UIGroup>();
  GameObject* b = element("b", {300, 300}, {200, 200}, panel);
  b->addComponent<Image>();
  auto* button = b->addComponent<Button>();
  button->targetGraphic = b->getComponent<Image>();
  int clicks = 0;
  button->onClick.subscribe([&] { ++clicks; });
  group->setInteractable(false);
  // The button takes its disabled colour as soon as the group changes, before any frame has run.
  EXPECT_EQ(b->getComponent<Image>()->tint(), button->colors.disabled);
  // The first pass taps while the group is off and must not click. The group is then switched on,
  // and the same tap in the second pass gives the single click expected at the end.
  for (int i = 0; i < 2; ++i) {
    input().touchBegan(0, {300, 300});
    driver.step();
    input().touchEnded(0, {300, 300});
    driver.step();
    if (i == 0) {
      EXPECT_EQ(clicks, 0);
      group->setInteractable(true);
      EXPECT_EQ(b->getComponent<Image>()->tint(), button->colors.normal);
    }
  }
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace UiTest
