/*
 * Checks how anchors, pivot, anchored position and size delta turn into a rectangle on screen, and
 * how the canvas scale factor follows the screen size. The expected numbers rest on a reference
 * size of 1080 by 1920, at which one canvas unit is one pixel. worldRect() and scaleFactor() are
 * read straight after a change, while the Transform's own position is checked only after a step.
 */
#include "platform/ui/RectTransform.hpp"

#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/Log.hpp"

namespace UiTest {
namespace {

class RectTransformTest : public UiFixture {};

void expectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(RectTransformTest, PlacementFromAnchorsPivotPositionAndSize) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;  // on screen
  };
  // Size is the anchor span plus sizeDelta, and the position offsets the pivot from its anchor
  // point. Centred: 540 - 50 = 490 and 960 - 25 = 935. Top-right: 1080 - 10 - 100 = 970 and 1920 -
  // 10 - 50 = 1860. With margins: 1080 - 20 = 1060 wide, which leaves 10 on each side.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
      {"corner pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
      {"top-right, pivot top-right",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {100, 50},
       {970, 1860, 100, 50}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -40},
       {10, 20, 1060, 1880}},
      {"bottom band", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 200}, {0, 30, 1080, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new element for each case keeps one case's settings from leaking into the next.
    auto* r = scene.createObject("e", &canvasObject->transform())->addComponent<RectTransform>();
    r->setAnchors(c.anchorMin, c.anchorMax);
    r->setPivot(c.pivot);
    r->setAnchoredPosition(c.position);
    r->setSizeDelta(c.sizeDelta);
    expectRect(r->worldRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    EXPECT_NEAR(r->rect().width, c.expected.width, 1e-3f);
  }
}

TEST_F(RectTransformTest, NestedElementsFollowTheirParentAndTheCanvasScale) {
  Screen::setSize(540, 960);  // half the reference: scale 0.5
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  GameObject* panel = element("panel", {540, 960}, {400, 400});
  auto* child = element("child", {0, 0}, {100, 100}, panel)->getComponent<RectTransform>();
  // With the pivot at its lower-left corner, the child's corner sits on the panel's at (340, 760),
  // which the scale of 0.5 turns into screen (170, 380).
  child->setPivot({0, 0});
  // Panel spans 340..740 x 760..1160 in canvas units; child sits at its corner.
  expectRect(child->worldRect(), 170, 380, 50, 50);

  // Tweened scale and rotation apply about the pivot; hits follow the shape.
  panel->transform().setLocalScale({2, 2, 1});
  // The panel's pivot is at screen (270, 480), and the child's corner lies 100 left of and below
  // it. Doubling that distance puts the corner at (70, 280) and the side at 100.
  expectRect(child->worldRect(), 70, 280, 100, 100);
  child->gameObject().transform().setLocalEulerAngles({0, 0, 45});
  EXPECT_TRUE(child->containsScreenPoint({70, 300}));  // just above the pivot, inside the diamond
  EXPECT_FALSE(
      child->containsScreenPoint({160, 290}));  // inside the old square, outside the turned one
  // The whole branch collapses onto the panel's pivot, and a zero scale cannot be inverted to
  // bring a screen point back into local space.
  panel->transform().setLocalScale({0, 0, 1});
  EXPECT_FALSE(child->containsScreenPoint({70, 280}));  // scaled to nothing takes nothing
}

TEST_F(RectTransformTest, CanvasScaleFactorMatchesWidthOrHeight) {
  struct Case {
    int w, h;
    float match, expected;
  };
  // Match 0 follows the width ratio and 1 the height ratio: 2400 / 1920 = 1.25. Between them the
  // blend is geometric: 540 by 1920 has ratios 0.5 and 1, and halfway gives the square root of
  // 0.5, about 0.707, not the average 0.75.
  const Case cases[] = {
      {1080, 1920, 0.5f, 1.0f},  {2160, 3840, 0.3f, 2.0f},       {1080, 2400, 0.0f, 1.0f},
      {1080, 2400, 1.0f, 1.25f}, {540, 1920, 0.5f, 0.70710678f},
  };
  for (const Case& c : cases) {
    Screen::setSize(c.w, c.h);
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f)
        << c.w << "x" << c.h << " match " << c.match;
  }
  // The canvas always covers the whole screen, whatever the aspect.
  auto* full = element("full", {0, 0}, {0, 0})->getComponent<RectTransform>();
  // The screen is still 540 by 1920 from the last case of the loop.
  full->stretchToParent();
  expectRect(full->worldRect(), 0, 0, 540, 1920);
}

TEST_F(RectTransformTest, ExpandFitsTheWholeReferenceOnEveryShape) {
  canvas->scaleMode = Canvas::ScaleMode::Expand;
  // With match 1 in use, the 432 by 960 case would give 0.5 from the height instead of the
  // expected 0.4.
  canvas->matchWidthOrHeight = 1;  // not consulted
  struct Case {
    int w, h;
    float expected;
  };
  // Tall phones follow the width, tablets the height.
  const Case cases[] = {{540, 960, 0.5f}, {432, 960, 0.4f}, {720, 960, 0.5f}, {2160, 3840, 2.0f}};
  for (const Case& c : cases) {
    Screen::setSize(c.w, c.h);
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f) << c.w << "x" << c.h;
    // The smaller of the two ratios is used, so neither side falls below the reference: 720 by 960
    // at 0.5 gives a canvas of 1440 by 1920. The small tolerance absorbs float rounding.
    const Rect r = canvas->canvasRect();
    EXPECT_GE(r.width, 1080 - 1e-2f) << c.w << "x" << c.h;
    EXPECT_GE(r.height, 1920 - 1e-2f) << c.w << "x" << c.h;
  }
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndTransformFollowsThePivot) {
  auto* bar = element("bar", {100, 100}, {40, 10})->getComponent<RectTransform>();
  bar->setAnchors({0, 0}, {1, 0});  // stretched across: width from the parent
  bar->setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  EXPECT_NEAR(bar->rect().width, 300, 1e-3f);
  // On a stretched axis sizeDelta is the difference from the anchor span, so a 300 wide bar in a
  // 1080 wide parent stores -780.
  EXPECT_NEAR(bar->sizeDelta().x, 300 - 1080, 1e-3f);

  driver.step();  // the canvas pass writes screen positions into the transforms
  // The pivot is centred, so x is the middle of the anchor span, 540, plus the anchored 100.
  EXPECT_NEAR(bar->gameObject().transform().position().x, 640, 1e-3f);
  EXPECT_NEAR(bar->gameObject().transform().position().y, 100, 1e-3f);
}

}  // namespace
}  // namespace UiTest
