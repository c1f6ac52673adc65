/*
 * Feeds touches, mouse buttons and keys into the input of a headless driver and checks what the
 * following frames report. Events only take effect at driver.step(), so the tests feed first,
 * step, and then query the state of that frame. When several changes of one pointer or key wait
 * together, they are spread over successive frames, so a quick tap is still seen as a press and
 * then a release.
 */
#include "platform/input/Input.hpp"

#include <gtest/gtest.h>

#include "platform/HeadlessDriver.hpp"
#include "platform/Log.hpp"

namespace {

using namespace Platform;

class InputTest : public ::testing::Test {
 protected:
  // The driver needs the scene, and `input` refers to an object obtained from the driver, so the
  // three members must stay declared in this order.
  InputTest() : driver(scene), input(driver.input()) {}
  // "P" pressed, "H" held, "R" released, "-" idle: the primary pointer's frame.
  std::string primary() const {
    // Press and release are asked before held, so the frame in which a pointer goes down reads as
    // "P" even if it also counts as held.
    if (input.primaryPressed()) return "P";
    if (input.primaryReleased()) return "R";
    return input.primaryHeld() ? "H" : "-";
  }
  Scene scene;
  HeadlessDriver driver;
  Input& input;
};

// The four touch events take four frames, press, release, press, release, and the fifth is idle:
// "PRPR-". The key has its own sequence and does not wait for the pointer, so its stroke is over
// after two frames: "PR---".
TEST_F(InputTest, EachPointerAndKeyChangesAtMostOncePerFrame) {
  // A tap, a second tap and a key stroke all fed between the same two frames.
  input.touchBegan(0, {10, 10});
  input.touchEnded(0, {12, 10});
  input.touchBegan(0, {50, 50});
  input.touchEnded(0, {50, 50});
  input.keyDown(Key::Space);
  input.keyUp(Key::Space);
  std::string frames, keys;
  for (int i = 0; i < 5; ++i) {
    driver.step();
    frames += primary();
    keys += input.keyPressed(Key::Space) ? "P" : input.keyReleased(Key::Space) ? "R" : "-";
    // Frame 1 carries the first release and must show where that finger lifted, not the later tap
    // that is still waiting. Frame 2 is the second press.
    if (i == 1) {
      EXPECT_EQ(input.primaryPosition(), Vector2(12, 10));
    }
    if (i == 2) {
      EXPECT_EQ(input.primary().pressPosition, Vector2(50, 50));
    }
  }
  EXPECT_EQ(frames, "PRPR-");
  EXPECT_EQ(keys, "PR---");
}

TEST_F(InputTest, PrimaryPointerIsTheFirstTouchElseTheLeftMouseButton) {
  // The mouse button is never lifted in this test, so the touches below have to win against a
  // pointer that is still down.
  input.mouseButtonDown(MouseButton::Left, {300, 300});
  driver.step();
  EXPECT_EQ(primary(), "P");
  EXPECT_EQ(input.primary().id, Input::MouseLeftId);
  input.touchBegan(4, {100, 100});
  driver.step();
  EXPECT_EQ(input.primary().id, 4);  // a touch wins over the mouse
  EXPECT_EQ(primary(), "P");
  input.touchBegan(7, {200, 200});
  driver.step();
  EXPECT_EQ(primary(), "H");
  input.touchEnded(4, {110, 100});
  driver.step();
  EXPECT_EQ(primary(), "R");  // the first finger lifting is the primary's release
  // A lifted finger stays in the list for the frame of its release, so both touches count here. It
  // is gone a frame later, and only then does touch 7 become the primary.
  EXPECT_EQ(input.touchCount(), 2);
  driver.step();
  EXPECT_EQ(input.primary().id, 7);
  EXPECT_EQ(primary(), "H");  // the finger still down is not a new press
  EXPECT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).position, Vector2(200, 200));
}

TEST_F(InputTest, AnyHeldCoversKeysButtonsAndTouches) {
  struct Case {
    const char* what;
    void (*down)(Input&);
    void (*up)(Input&);
  };
  const Case cases[] = {
      {"key", [](Input& i) { i.keyDown(Key('a')); }, [](Input& i) { i.keyUp(Key('a')); }},
      {"right button",
       [](Input& i) {
         i.mouseButtonDown(MouseButton::Right, {1, 1});
       },
       [](Input& i) {
         i.mouseButtonUp(MouseButton::Right, {1, 1});
       }},
      {"touch",
       [](Input& i) {
         i.touchBegan(2, {1, 1});
       },
       [](Input& i) {
         i.touchEnded(2, {1, 1});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The step and the check before each press show that the case before it left nothing held.
    driver.step();
    EXPECT_FALSE(input.anyHeld());
    c.down(input);
    driver.step();
    EXPECT_TRUE(input.anyHeld());
    c.up(input);
    driver.step();
    EXPECT_FALSE(input.anyHeld());
  }
}

TEST_F(InputTest, ReleaseAllLiftsEverythingAndStrayEventsAreHarmless) {
  // Neither of these has a matching press. The touch count of 1 further down shows that the stray
  // touch added no entry.
  input.touchEnded(9, {1, 1});  // never went down
  input.keyUp(Key::Return);
  input.touchBegan(0, {5, 5});
  input.keyDown(Key::Shift);
  driver.step();
  // The lifting shows up in the next frame like other events. The touch is then both released and
  // cancelled, so code can tell a forced release from a finger that really lifted.
  input.releaseAll();
  driver.step();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_TRUE(input.touch(0).released);
  EXPECT_TRUE(input.touch(0).cancelled);
  EXPECT_TRUE(input.keyReleased(Key::Shift));
  EXPECT_FALSE(input.anyHeld());

  Log::Capture log;
  // Index 3 is past the single touch in the list: the caller gets a touch that is not held, and
  // one log line.
  EXPECT_FALSE(input.touch(3).held);
  EXPECT_EQ(log.countContaining("Input: touch 3 asked for"), 1u);
}

}  // namespace
