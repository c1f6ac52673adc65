/*
 * Plays tweens and sequences in a headless scene with fixed frame times and checks values,
 * callbacks and handles after chosen numbers of frames. The tween service makes a tween, chained
 * calls configure it, a sequence may take it over, and each driver step then moves it on. The
 * handle left with the caller can complete or kill the tween and tells whether it is still active,
 * even after the tween has ended. Tests that loop over variants share the same objects, so they
 * reset positions or kill leftover tweens between passes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/HeadlessDriver.hpp"
#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

using namespace Platform;

namespace {

// Frames of 0.1 s. A tween counts its time from the first update after it was
// made, so after frame k it has played (k - 1) * 0.1 s.
class TweensTest : public ::testing::Test {
 protected:
  // The scene has to be declared first: the members below refer to it, and members are initialised
  // in the order of their declaration.
  Scene scene;
  HeadlessDriver driver{scene, 0.1f};
  Tweens& tweens = scene.service<Tweens>();
  Transform& a = scene.createObject("a")->transform();
  Transform& b = scene.createObject("b")->transform();

  float ax() const { return a.localPosition().x; }
};

TEST_F(TweensTest, DelayThenRunFrameByFrame) {
  int completions = 0;
  Tween t =
      tweens.localPosition(a, {1, 0, 0}, 0.4f).setEase(Ease::Linear).setDelay(0.2f).onComplete([&] {
        ++completions;
      });
  // The delay of 0.2 s and the run of 0.4 s end at 0.6 s, which is frame 7. Frame 4 has played 0.3
  // s, so it is 0.1 s into the run and shows 0.25.
  const float expected[] = {0, 0, 0, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
  for (int frame = 0; frame < 8; ++frame) {
    driver.step();
    EXPECT_NEAR(ax(), expected[frame], 1e-5f) << "frame " << frame + 1;
    EXPECT_EQ(completions, frame >= 6 ? 1 : 0) << "frame " << frame + 1;
    EXPECT_EQ(t.active(), frame < 6) << "frame " << frame + 1;
  }
}

TEST_F(TweensTest, ZeroDurationSetsTheEndAtTheFirstUpdate) {
  Tween t = tweens.localScale(a, {3, 3, 3}, 0.0f);
  // Even with no duration, nothing is applied when the tween is made, only at the next update.
  EXPECT_EQ(a.localScale(), Vector3(1, 1, 1));
  driver.step();
  EXPECT_EQ(a.localScale(), Vector3(3, 3, 3));
  EXPECT_FALSE(t.active());
}

TEST_F(TweensTest, OneLongFramePlaysAWholeChainInOrderOnExactEndValues) {
  std::vector<std::string> journal;
  // Each entry records the position at the moment of the callback, so the journal shows that a
  // tween's exact end value is in place before its callback runs and before the next tween moves
  // the object.
  auto note = [&](const char* what) { journal.push_back(what + std::to_string(ax())); };
  Sequence s = tweens.sequence();
  s.append(tweens.localPosition(a, {1, 0, 0}, 0.5f).onComplete([&] { note("first@"); }));
  s.append(tweens.localPosition(a, {3, 0, 0}, 0.5f).onComplete([&] { note("second@"); }));
  s.append(tweens.localPosition(a, {0, 0, 0}, 0.5f).onComplete([&] { note("third@"); }));
  s.onComplete([&] { note("sequence@"); });
  driver.step();  // time zero
  // The scene limits the time a frame may pass on. The limit has to be raised above 5 s for one
  // frame to cover the whole chain of 1.5 s.
  scene.setMaximumDeltaTime(10);
  driver.setFrameTime(5);
  driver.step();
  EXPECT_EQ(journal, (std::vector<std::string>{"first@1.000000", "second@3.000000",
                                               "third@0.000000", "sequence@0.000000"}));
}

// Tweens joined while the sequence has not begun are placed one after the
// other by their delays; once the library has updated, a join does nothing and
// each tween plays on its own from when it was made.
TEST_F(TweensTest, JoinPlacesByDelayOnlyBeforeTheFirstUpdate) {
  for (bool joinBeforeFirstUpdate : {true, false}) {
    SCOPED_TRACE(joinBeforeFirstUpdate ? "joined before" : "joined after");
    a.setLocalPosition({0, 0, 0});
    b.setLocalPosition({0, 0, 0});
    Sequence s = tweens.sequence();
    // This step ends the sequence while it is still empty, so the joins below come too late.
    if (!joinBeforeFirstUpdate) driver.step();
    Tween first = tweens.localPosition(a, {1, 0, 0}, 1.0f).setEase(Ease::Linear).setDelay(0.5f);
    Tween second = tweens.localPosition(b, {1, 0, 0}, 1.0f).setEase(Ease::Linear).setDelay(0.5f);
    s.join(first);
    s.join(second);
    EXPECT_EQ(second.inSequence(), joinBeforeFirstUpdate);
    driver.step(7);  // 0.6 s played
    EXPECT_NEAR(ax(), 0.1f, 1e-5f);
    // A join starts from the last insertion and adds the tween's own delay. The first tween is
    // placed at 0.5 s and the second at 0.5 + 0.5 = 1.0 s, so b has not moved at 0.6 s and has
    // reached 0.1 at 1.1 s. Without the join, b runs level with a.
    EXPECT_NEAR(b.localPosition().x, joinBeforeFirstUpdate ? 0.0f : 0.1f, 1e-5f);
    driver.step(5);  // 1.1 s played
    EXPECT_NEAR(ax(), 0.6f, 1e-5f);
    EXPECT_NEAR(b.localPosition().x, joinBeforeFirstUpdate ? 0.1f : 0.6f, 1e-5f);
    // Tweens left over from this pass would go on moving a and b in the next one.
    tweens.killAll();
  }
}

TEST_F(TweensTest, EmptySequenceEndsAtTheFirstUpdateAndTakesNothingAfter) {
  int completions = 0;
  Sequence s = tweens.sequence().onComplete([&] { ++completions; });
  driver.step();
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(s.active());
  Tween t = tweens.localPosition(a, {1, 0, 0}, 0.2f);
  s.join(t);
  s.complete();  // a finished sequence is left alone
  EXPECT_FALSE(t.inSequence());
  EXPECT_FLOAT_EQ(ax(), 0.0f);
  // Three frames play the tween's full 0.2 s: the finished sequence did not take it, so it runs on
  // its own.
  driver.step(3);
  EXPECT_FLOAT_EQ(ax(), 1.0f);
}

TEST_F(TweensTest, AppendInsertAndJoinPlacement) {
  Transform& c = scene.createObject("c")->transform();
  Transform& d = scene.createObject("d")->transform();
  Tween ta = tweens.localScale(a, {2, 2, 2}, 1.0f);
  Tween tb = tweens.localScale(b, {2, 2, 2}, 1.0f).setDelay(0.5f);
  Tween tc = tweens.localScale(c, {2, 2, 2}, 0.5f);
  Tween td = tweens.localScale(d, {2, 2, 2}, 0.5f).setDelay(0.25f);
  Sequence s = tweens.sequence();
  s.append(ta);        // 0 .. 1
  s.append(tb);        // 1.5 .. 2.5
  s.insert(0.2f, tc);  // 0.2 .. 0.7
  s.join(td);          // last insertion 0.2 + 0.25: 0.45 .. 0.95
  // The duration is the latest end among the placed tweens, here that of tb, and not the sum of
  // their lengths.
  EXPECT_FLOAT_EQ(s.duration(), 2.5f);
  struct Check {
    int frames;  // frames to run before the check
    bool a, b, c, d;
  };
  // The frame counts add up from row to row: 2, 4, 6 and 17 frames, each total less one giving the
  // tenths of a second played. A tween counts as playing only within its own span, so td is still
  // false at 0.3 s.
  const Check checks[] = {
      {2, true, false, false, false},   // 0.1 s
      {2, true, false, true, false},    // 0.3 s
      {2, true, false, true, true},     // 0.5 s
      {11, false, true, false, false},  // 1.6 s
  };
  for (const Check& k : checks) {
    driver.step(k.frames);
    SCOPED_TRACE(s.elapsed());
    EXPECT_EQ(ta.playing(), k.a);
    EXPECT_EQ(tb.playing(), k.b);
    EXPECT_EQ(tc.playing(), k.c);
    EXPECT_EQ(td.playing(), k.d);
  }
  driver.step(10);
  EXPECT_FALSE(s.active());
  EXPECT_EQ(b.localScale(), Vector3(2, 2, 2));
}

TEST_F(TweensTest, LoopTypes) {
  struct Case {
    LoopType type;
    int loops;
    float at;  // seconds played
    float expected;
    bool active;
  };
  // Yoyo runs every second loop backwards: at 1.25 s it is a quarter of the way back, at 0.75, and
  // it ends on 0 after two loops but on 1 after three. Incremental starts each loop where the last
  // one ended, so three loops reach 3. A count of -1 never ends, and 0 plays once.
  const Case cases[] = {
      {LoopType::Restart, 2, 0.5f, 0.5f, true},     {LoopType::Restart, 2, 1.5f, 0.5f, true},
      {LoopType::Restart, 2, 2.0f, 1.0f, false},    {LoopType::Yoyo, 2, 1.25f, 0.75f, true},
      {LoopType::Yoyo, 2, 2.0f, 0.0f, false},       {LoopType::Yoyo, 3, 3.0f, 1.0f, false},
      {LoopType::Incremental, 3, 1.5f, 1.5f, true}, {LoopType::Incremental, 3, 3.0f, 3.0f, false},
      {LoopType::Restart, -1, 10.25f, 0.25f, true}, {LoopType::Yoyo, -1, 9.25f, 0.75f, true},
      {LoopType::Restart, 0, 1.0f, 1.0f, false},
  };
  driver.setFrameTime(0.25f);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " x" + std::to_string(c.loops) +
                 " at " + std::to_string(c.at));
    a.setLocalPosition({0, 0, 0});
    Tween t =
        tweens.localPosition(a, {1, 0, 0}, 1.0f).setEase(Ease::Linear).setLoops(c.loops, c.type);
    // The extra frame is the first update, at time zero. For 1.25 s this gives 1 + 5 = 6 frames.
    driver.step(1 + static_cast<int>(std::lround(c.at / 0.25f)));
    EXPECT_NEAR(ax(), c.expected, 1e-5f);
    EXPECT_EQ(t.active(), c.active);
    // The endless cases would otherwise still be moving a during the cases after them.
    t.kill();
  }
}

TEST_F(TweensTest, RotationUsesEndAnglesLiterally) {
  // The end angle is not reduced to 90 degrees: the object makes a full turn and a quarter more,
  // 90 degrees in each frame of 0.2 s.
  tweens.localRotation(a, {0, 0, 450}, 1.0f).setEase(Ease::Linear);
  driver.setFrameTime(0.2f);
  driver.step();
  const float expected[] = {90, 180, 270, 0, 90};  // 0.2 s steps: 90, 180, 270, 360, 450
  for (float z : expected) {
    driver.step();
    // The small offset before the remainder makes an angle just under 360, such as 359.9999, read
    // as about 0.
    EXPECT_NEAR(std::fmod(a.localEulerAngles().z + 0.001f, 360.0f), z, 0.01f);
  }
}

TEST_F(TweensTest, CompleteJumpsToTheEndOnceAndInPlacementOrder) {
  std::vector<std::string> journal;
  Tween alone = tweens.localScale(b, {4, 4, 4}, 1.0f).setDelay(2).onComplete([&] {
    journal.push_back("alone");
  });
  // Completing skips the 2 s delay, sets the end value and runs the callback. The second call
  // finds the tween finished and does nothing, so the journal holds "alone" once.
  alone.complete();
  alone.complete();
  EXPECT_EQ(b.localScale(), Vector3(4, 4, 4));

  Sequence s = tweens.sequence().onComplete([&] { journal.push_back("sequence"); });
  s.append(tweens.localPosition(a, {1, 0, 0}, 1).onComplete([&] { journal.push_back("to 1"); }));
  s.append(tweens.localPosition(a, {5, 0, 0}, 1).onComplete([&] { journal.push_back("to 5"); }));
  driver.step(3);
  // Only 0.2 s have been played, so both tweens are still unfinished. They are completed in the
  // order they were placed, and the sequence's own callback comes last.
  s.complete();
  s.complete();
  EXPECT_FLOAT_EQ(ax(), 5.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"alone", "to 1", "to 5", "sequence"}));

  // Endless: the end of the loop it is in.
  Tween endless = tweens.localPosition(b, {1, 0, 0}, 1).setLoops(-1, LoopType::Incremental);
  b.setLocalPosition({0, 0, 0});
  driver.step(16);  // 1.5 s
  // At 1.5 s the tween is in its second loop, which runs from 1 to 2, so it stops on 2.
  endless.complete();
  EXPECT_FLOAT_EQ(b.localPosition().x, 2.0f);
}

TEST_F(TweensTest, KillByTargetStopsItsTweensWhereTheyAreAlsoInsideSequences) {
  Tween alone = tweens.localScale(a, {3, 3, 3}, 1.0f).setEase(Ease::Linear);
  Sequence s = tweens.sequence();
  s.join(tweens.localPosition(a, {1, 0, 0}, 1.0f).setEase(Ease::Linear));
  s.join(tweens.localPosition(b, {1, 0, 0}, 1.0f).setEase(Ease::Linear));
  driver.step(6);
  // The count covers the lone scale tween and the sequence's tween on a. The tween on b plays on,
  // and the sequence still comes to its end.
  EXPECT_EQ(tweens.kill(a), 2);
  Vector3 scale = a.localScale();
  float x = ax();
  EXPECT_FALSE(alone.active());
  driver.step(10);
  EXPECT_EQ(a.localScale(), scale);
  EXPECT_FLOAT_EQ(ax(), x);
  EXPECT_FLOAT_EQ(b.localPosition().x, 1.0f);
  EXPECT_FALSE(s.active());
}

// The colour tween reads its start when its delay is over, so a colour set
// during the delay is where it starts; killing the rectangle's tweens leaves
// the image's alone.
TEST_F(TweensTest, InterfaceElementMovesByAnchoredPositionAndImageColourIsItsOwnTarget) {
  GameObject* element = scene.createObject("element");
  auto* rect = element->addComponent<RectTransform>();
  auto* image = element->addComponent<Image>();
  tweens.anchoredPosition(*rect, {100, -50}, 0.4f).setEase(Ease::Linear);
  tweens.localScale(*rect, {2, 2, 2}, 0.4f).setEase(Ease::Linear);
  tweens.color(*image, {0, 0, 1, 0}, 0.2f).setEase(Ease::Linear).setDelay(0.2f);
  image->setColor({1, 0, 0, 1});
  driver.step(3);  // 0.2 s
  EXPECT_EQ(rect->anchoredPosition(), Vector2(50, -25));
  EXPECT_EQ(image->color(), Color(1, 0, 0, 1));
  // Position and scale are the two tweens on the rectangle. Both stop halfway, at 0.2 s of 0.4 s,
  // which is why the scale stays at 1.5.
  EXPECT_EQ(tweens.kill(*rect), 2);
  driver.step();
  EXPECT_EQ(rect->anchoredPosition(), Vector2(50, -25));
  EXPECT_FLOAT_EQ(element->transform().localScale().x, 1.5f);
  EXPECT_NEAR(image->color().r, 0.5f, 1e-5f);
  EXPECT_NEAR(image->color().a, 0.5f, 1e-5f);
  driver.step();
  EXPECT_EQ(image->color(), Color(0, 0, 1, 0));
}

// The first tween's callback destroys the target of the second (taking effect
// at the end of that frame); the third tween on another object still plays.
TEST_F(TweensTest, TargetDestroyedInACompletionCallback) {
  // The log level decides only whether the lost target is reported. In both passes the sequence
  // carries on past it and completes once.
  for (auto level : {TweenLogLevel::Default, TweenLogLevel::ErrorsOnly}) {
    Log::Capture log;
    tweens.init({}, {}, level);
    GameObject* doomed = scene.createObject("doomed");
    Transform& t = doomed->transform();
    int sequenceDone = 0;
    Sequence s = tweens.sequence().onComplete([&] { ++sequenceDone; });
    s.append(tweens.localPosition(t, {1, 0, 0}, 0.2f).onComplete([&] { destroy(doomed); }));
    s.append(tweens.localPosition(t, {2, 0, 0}, 0.2f));
    Tween other = tweens.localPosition(b, {1, 0, 0}, 0.2f);
    b.setLocalPosition({0, 0, 0});
    s.append(other);
    driver.step(3);  // the callback runs; the second tween starts on the doomed object
    EXPECT_TRUE(other.active());
    // The object is gone by now, so neither doomed nor t may be used from here on.
    driver.step(10);
    EXPECT_FALSE(other.active());
    EXPECT_FLOAT_EQ(b.localPosition().x, 1.0f);
    EXPECT_EQ(sequenceDone, 1);
    EXPECT_EQ(log.countContaining("was destroyed"), level == TweenLogLevel::Default ? 1u : 0u);
  }
}

TEST_F(TweensTest, SafeModeKillsOnlyTheTweenThatThrew) {
  Log::Capture log;
  tweens.init({}, true);
  Tween bad = tweens.localPosition(a, {1, 0, 0}, 0.1f).setLoops(3).onComplete([] {
    throw std::runtime_error("boom");
  });
  Tween good = tweens.localPosition(b, {1, 0, 0}, 0.5f);
  // Five frames play 0.4 s. The throwing tween reaches its callback after three loops, at 0.3 s,
  // while the other still has 0.1 s to go.
  driver.step(5);
  EXPECT_FALSE(bad.active());
  EXPECT_TRUE(good.active());
  EXPECT_EQ(log.countContaining("boom"), 1u);
  driver.step(5);
  EXPECT_FLOAT_EQ(b.localPosition().x, 1.0f);

  tweens.init({}, false);
  tweens.localPosition(a, {1, 0, 0}, 0.0f).onComplete([] { throw std::runtime_error("loud"); });
  // With safe mode off the exception leaves update(), which is called directly here so that the
  // test can catch it.
  EXPECT_THROW(tweens.update(0.1f), std::runtime_error);
}

TEST_F(TweensTest, RecyclingReusesFinishedTweensAndOldHandlesStayDead) {
  for (bool recycling : {false, true}) {
    SCOPED_TRACE(recycling ? "recycling" : "no recycling");
    tweens.init(recycling);
    std::vector<Tween> first;
    for (int i = 0; i < 8; ++i) first.push_back(tweens.localScale(a, {2, 2, 2}, 0.1f));
    driver.step(3);
    EXPECT_EQ(tweens.liveCount(), 0u);
    EXPECT_EQ(tweens.pooledCount(), recycling ? 8u : 0u);
    // With recycling on, the new tween takes one of the eight pooled ones, leaving seven. An old
    // handle must therefore tell its own tween from a later one in the same storage, or the kills
    // below would stop this one.
    Tween again = tweens.localScale(a, {1, 1, 1}, 1.0f);
    EXPECT_EQ(tweens.pooledCount(), recycling ? 7u : 0u);
    for (const Tween& old : first) EXPECT_FALSE(old.active());
    for (Tween& old : first) old.kill();  // one of them names the storage `again` now uses
    EXPECT_TRUE(again.active());
    again.kill();
  }
}

TEST_F(TweensTest, ShakeStaysWithinStrengthPerAxisAndEndsWhereItStarted) {
  // A fixed seed makes the random offsets the same on every run.
  Random::seed(7);
  for (bool snapping : {false, true}) {
    SCOPED_TRACE(snapping ? "snapping" : "smooth");
    a.setLocalPosition({10, 20, 30});
    Tween shake = tweens.shakePosition(a, 1.0f, {1, 3, 0}, 10, 90, snapping, true);
    driver.setFrameTime(0.02f);
    bool moved = false;
    // These 50 frames play 0.98 s and stay inside the shake. The step after the loop reaches its
    // full second, where the object must be back at its exact start.
    for (int frame = 0; frame < 50; ++frame) {
      driver.step();
      Vector3 off = a.localPosition() - Vector3(10, 20, 30);
      EXPECT_LE(std::abs(off.x), 1.0f + 1e-4f);
      EXPECT_LE(std::abs(off.y), 3.0f + 1e-4f);
      EXPECT_EQ(off.z, 0.0f);
      if (snapping) {
        EXPECT_EQ(a.localPosition(), glm::round(a.localPosition()));
      }
      // An object that never moved would pass all the limits above, so the test also asks for a
      // visible offset in at least one frame.
      moved = moved || glm::length(off) > 0.1f;
    }
    EXPECT_TRUE(moved);
    driver.step();
    EXPECT_FALSE(shake.active());
    EXPECT_EQ(a.localPosition(), Vector3(10, 20, 30));
  }
}

}  // namespace
