/*
 * Checks where horizontal and vertical layout groups place their children and how they divide the
 * room. Settings are changed first, then a canvas pass is run through driver.step() or
 * CanvasSystem::refresh(), and only then are the rectangles measured, because the pass is what
 * moves the children.
 */
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/CanvasSystem.hpp"
#include "platform/ui/HorizontalLayoutGroup.hpp"
#include "platform/ui/LayoutElement.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"

namespace UiTest {
namespace {

class LayoutTest : public UiFixture {
 protected:
  // Screen x of each child's left edge, and width, as "x/w".
  std::string row(GameObject* parent) {
    // Lists children whether or not the layout places them, so an ignored icon keeps its entry.
    // Values are rounded before the cast, as truncation would turn 304.9999 into 304.
    std::string out;
    for (const auto& c : parent->children()) {
      Rect r = c->getComponent<RectTransform>()->worldRect();
      if (!out.empty()) out += ' ';
      out += std::to_string(static_cast<int>(std::lround(r.x)));
      out += '/';
      out += std::to_string(static_cast<int>(std::lround(r.width)));
    }
    return out;
  }
};

TEST_F(LayoutTest, RowSkipsIgnoredElementsAndClosesTheGap) {
  GameObject* bar = element("bar", {500, 100}, {400, 50});  // spans 300..700
  auto* layout = bar->addComponent<HorizontalLayoutGroup>();
  layout->childForceExpandWidth = false;
  layout->spacing = 10;
  layout->padding.left = 5;
  std::vector<LayoutElement*> icons;
  for (int i = 0; i < 3; ++i) {
    GameObject* icon = element("icon" + std::to_string(i), {0, 0}, {40, 40}, bar);
    icons.push_back(icon->addComponent<LayoutElement>());
  }
  // The first icon starts at 300 plus padding 5; each next one is 40 width plus 10 spacing
  // further, at 355 and 405.
  driver.step();
  EXPECT_EQ(row(bar), "305/40 355/40 405/40");

  // The ignored icon stays at 355 and the third moves up to 305 + 50 = 355, so the two entries
  // coincide.
  icons[1]->setIgnoreLayout(true);  // left where it was; the row closes up
  driver.step();
  EXPECT_EQ(row(bar), "305/40 355/40 355/40");
  // Only the third icon still takes part, so just the last entry of the row is compared.
  icons[0]->gameObject().setActive(false);
  driver.step();
  EXPECT_EQ(row(bar).substr(row(bar).rfind(' ') + 1), "305/40");

  // The bar ends at 700 and has no right padding, so a 40 wide icon starts at 660.
  layout->childAlignment = Alignment::UpperRight;
  driver.step();
  EXPECT_EQ(row(bar).substr(row(bar).rfind(' ') + 1), "660/40");
}

TEST_F(LayoutTest, ControlledSizesShareSpareRoomAndShrinkTowardsTheirMinimum) {
  GameObject* column = element("column", {500, 500}, {100, 300});  // spans 350..650 in y
  auto* layout = column->addComponent<VerticalLayoutGroup>();
  layout->childControlWidth = layout->childControlHeight = true;
  // With forced expansion off, spare height goes only to elements that ask for it through
  // flexibleHeight.
  layout->childForceExpandHeight = false;
  auto* fixed = element("fixed", {0, 0}, {10, 10}, column)->addComponent<LayoutElement>();
  fixed->preferredHeight = 100;
  auto* stretchy = element("stretchy", {0, 0}, {10, 10}, column)->addComponent<LayoutElement>();
  stretchy->preferredHeight = 50;
  stretchy->flexibleHeight = 1;
  scene.service<CanvasSystem>().refresh();
  Rect f = fixed->getComponent<RectTransform>()->worldRect();
  Rect s = stretchy->getComponent<RectTransform>()->worldRect();
  EXPECT_FLOAT_EQ(f.yMax(), 650);  // from the top down
  EXPECT_FLOAT_EQ(f.height, 100);
  EXPECT_FLOAT_EQ(f.width, 100);   // the column's width
  EXPECT_FLOAT_EQ(s.height, 200);  // 50 and all 150 spare
  // 650 - 100 - 200 = 350, the column's lower edge, so the two fill it exactly.
  EXPECT_FLOAT_EQ(s.y, 350);

  column->getComponent<RectTransform>()->setSizeDelta({100, 100});
  fixed->minHeight = 40;
  stretchy->minHeight = 20;
  scene.service<CanvasSystem>().refresh();
  // 150 wanted, 60 at least, 100 room: both go 4/9 of the way back to minimum.
  EXPECT_NEAR(fixed->getComponent<RectTransform>()->rect().height, 40 + 60 * 40.0f / 90, 1e-3f);
  // The minimums take 60 of the 100, and the 40 left is shared over the 90 between minimum and
  // preferred. The heights become about 66.67 and 33.33, which together fill the 100.
  EXPECT_NEAR(stretchy->getComponent<RectTransform>()->rect().height, 20 + 30 * 40.0f / 90, 1e-3f);
}

}  // namespace
}  // namespace UiTest
