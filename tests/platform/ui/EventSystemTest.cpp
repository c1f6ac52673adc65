#include "platform/ui/EventSystem.hpp"

#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/Button.hpp"

namespace UiTest {
namespace {

using Lines = std::vector<std::string>;

class EventSystemTest : public UiFixture {};

TEST_F(EventSystemTest, TwoFingersAreRoutedIndependently) {
  target("A", {200, 200}, {200, 200});
  target("B", {800, 200}, {200, 200});
  input().touchBegan(0, {200, 200});
  driver.step();  // frame 1
  input().touchBegan(1, {800, 200});
  driver.step();  // frame 2
  // Finger 0 wanders onto B and lifts there: A gets its up, nobody its click.
  input().touchMoved(0, {800, 220});
  input().touchEnded(0, {800, 220});
  driver.step();  // frame 3
  input().touchEnded(1, {810, 190});
  driver.step();  // frame 4
  EXPECT_EQ(events,
            (Lines{"1 down A #0", "2 down B #1", "3 up A #0", "4 up B #1", "4 click B #1"}));
}

TEST_F(EventSystemTest, EventsGoToTheNearestReceiverAboveTheTopMostHit) {
  GameObject* parent = target("parent", {500, 500}, {400, 400});
  element("plain child", {200, 200}, {100, 100}, parent)->addComponent<Image>();
  // A graphic on top that receives nothing still takes the pointer.
  target("under cover", {900, 900}, {100, 100});
  element("cover", {900, 900}, {100, 100})->addComponent<Image>();

  input().mouseButtonDown(MouseButton::Left, {500, 500});
  driver.step();
  input().mouseButtonUp(MouseButton::Left, {500, 500});
  input().touchBegan(3, {900, 900});
  driver.step();
  input().touchEnded(3, {900, 900});
  driver.step();
  EXPECT_EQ(events, (Lines{"1 down parent #-1", "2 up parent #-1", "2 click parent #-1"}));
}

TEST_F(EventSystemTest, ClickNeedsTheReleaseOverTheSameReceiverAndNoCancel) {
  target("A", {200, 200}, {200, 200});
  struct Case {
    const char* what;
    Vector2 releaseAt;
    bool cancel;
    bool clicks;
  };
  const Case cases[] = {
      {"released inside", {250, 250}, false, true},
      {"released outside", {700, 700}, false, false},
      {"cancelled by the system", {200, 200}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events.clear();
    input().touchBegan(0, {200, 200});
    driver.step();
    input().touchMoved(0, c.releaseAt);
    if (c.cancel) {
      input().touchCancelled(0);
    } else {
      input().touchEnded(0, c.releaseAt);
    }
    driver.step();
    ASSERT_GE(events.size(), 2u);
    EXPECT_NE(events[1].find("up A"), std::string::npos);
    EXPECT_EQ(events.size() == 3, c.clicks);
  }
}

TEST_F(EventSystemTest, DisabledCanvasTakesNoEventsWhileItsComponentsRun) {
  struct Ticker : Component {
    int updates = 0;
    void update() override { ++updates; }
  };
  GameObject* a = target("A", {200, 200}, {200, 200});
  auto* ticker = a->addComponent<Ticker>();
  canvas->setEnabled(false);
  input().touchBegan(0, {200, 200});
  driver.step();
  input().touchEnded(0, {200, 200});
  driver.step();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(ticker->updates, 2);

  // Hiding the canvas while a finger is down still brings its release home.
  canvas->setEnabled(true);
  input().touchBegan(0, {200, 200});
  driver.step();
  canvas->setEnabled(false);
  input().touchEnded(0, {200, 200});
  driver.step();
  EXPECT_EQ(events, (Lines{"3 down A #0", "4 up A #0"}));
}

TEST_F(EventSystemTest, DestroyedPressReceiverGetsNothingMore) {
  GameObject* a = target("A", {200, 200}, {200, 200});
  input().touchBegan(0, {200, 200});
  driver.step();
  Platform::destroy(a);
  driver.step();
  input().touchEnded(0, {200, 200});
  driver.step();
  EXPECT_EQ(events, (Lines{"1 down A #0"}));
}

// A press, a hold and a release over a button that sits on a full-screen
// receiver: the button takes the press, the screen behind gets nothing, and
// the click arrives in the frame of the release; a press beside the button
// goes to the screen.
TEST_F(EventSystemTest, PressHoldReleaseOnAButtonOverAFullScreenReceiver) {
  GameObject* screenArea = target("screen", {540, 960}, {1080, 1920});
  GameObject* buttonObject = element("button", {540, 300}, {300, 120});
  buttonObject->addComponent<Image>();
  auto* button = buttonObject->addComponent<Button>();
  buttonObject->addComponent<Recorder>()->events = &events;
  button->onClick.subscribe(
      [&] { events.push_back(std::to_string(scene.time().frameCount) + " onClick"); });
  (void)screenArea;

  input().touchBegan(0, {540, 300});
  driver.step();    // frame 1: press
  driver.step(10);  // frames 2-11: hold
  EXPECT_TRUE(button->isPressed());
  input().touchEnded(0, {560, 310});
  driver.step();  // frame 12: release
  EXPECT_FALSE(button->isPressed());
  input().touchBegan(0, {100, 1500});
  driver.step();  // frame 13
  input().touchEnded(0, {100, 1500});
  driver.step();  // frame 14
  EXPECT_EQ(events,
            (Lines{"1 down button #0", "12 up button #0", "12 onClick", "12 click button #0",
                   "13 down screen #0", "14 up screen #0", "14 click screen #0"}));
}

}  // namespace
}  // namespace UiTest
