/*
 * Checks when a component's routines start, wait, resume and end. Steps logs a label with the
 * frame or physics tick count as it passes each stage, and the tests advance a scene by hand,
 * through HeadlessDriver or Scene::tick, and compare that log. Frame counts start at 0 before the
 * first tick, so the expected strings depend on the exact number of steps taken.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/HeadlessDriver.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "support/CountingAssertHook.hpp"

using namespace Platform;

namespace {

class Steps : public Component {
 public:
  std::vector<std::string> log;
  bool ready = false;

  // The waits run one after another, so the 0.1 s counts from the frame that logged "frame@", not
  // from the routine's start.
  Routine framesThenSeconds() {
    log.push_back("first@" + std::to_string(time().frameCount));
    co_await NextFrame{};
    log.push_back("frame@" + std::to_string(time().frameCount));
    co_await WaitSeconds{0.1f};
    log.push_back("seconds@" + std::to_string(time().frameCount));
    co_await WaitUntil{[this] { return ready; }};
    log.push_back("condition@" + std::to_string(time().frameCount));
  }
  // The suffix tells a resume inside the physics tick from one elsewhere in the frame, which the
  // tick count alone can't show.
  Routine physics() {
    co_await NextPhysicsTick{};
    log.push_back("physics@" + std::to_string(time().physicsTickCount) +
                  (time().inPhysicsTick ? "-in" : "-out"));
  }
  Routine stopsItself() {
    log.push_back("a");
    // Stopping does not cut the running body short: it goes on to the co_await, suspends there and
    // is never resumed.
    stopAllRoutines();
    co_await NextFrame{};
    log.push_back("never");
  }
};

TEST(Routine, FirstStepRunsInsideStartThenWaitsResumeInLaterFrames) {
  Scene scene;
  HeadlessDriver driver(scene, 0.02f);
  auto* s = scene.createObject("s")->addComponent<Steps>();
  RoutineHandle h = s->startRoutine(s->framesThenSeconds());
  EXPECT_EQ(s->log, (std::vector<std::string>{"first@0"}));
  EXPECT_TRUE(h.running());
  driver.step(1);  // frame 1: the next-frame wait ends
  driver.step(4);  // 0.1 s of scaled time: frames 2..6 (0.02 s each), ends on frame 6
  EXPECT_EQ(s->log, (std::vector<std::string>{"first@0", "frame@1"}));
  driver.step(1);
  EXPECT_EQ(s->log, (std::vector<std::string>{"first@0", "frame@1", "seconds@6"}));
  driver.step(3);
  // Frames 7 to 9 found the condition false; set between frames, it is first seen true on frame
  // 10.
  s->ready = true;
  driver.step(1);
  EXPECT_EQ(s->log, (std::vector<std::string>{"first@0", "frame@1", "seconds@6", "condition@10"}));
  EXPECT_FALSE(h.running());
}

TEST(Routine, SecondsAreScaledGameTime) {
  Scene scene;
  scene.setTimeScale(0.5f);
  HeadlessDriver driver(scene, 0.02f);
  auto* s = scene.createObject("s")->addComponent<Steps>();
  s->startRoutine(s->framesThenSeconds());
  driver.step(1);
  driver.step(9);  // 0.01 s of scaled time per frame: the 0.1 s wait ends on frame 11
  EXPECT_EQ(s->log, (std::vector<std::string>{"first@0", "frame@1"}));
  driver.step(1);
  EXPECT_EQ(s->log, (std::vector<std::string>{"first@0", "frame@1", "seconds@11"}));
}

TEST(Routine, PhysicsWaitResumesInsideTheNextTick) {
  Scene scene;
  auto* s = scene.createObject("s")->addComponent<Steps>();
  s->startRoutine(s->physics());
  scene.tick(0.01f);  // no tick yet
  EXPECT_TRUE(s->log.empty());
  // The two 0.01 s calls add up to one 0.02 s physics tick, already counted as 1 when the routine
  // resumes.
  scene.tick(0.01f);
  EXPECT_EQ(s->log, (std::vector<std::string>{"physics@1-in"}));
}

TEST(Routine, StopFromInsideTheFirstStepEndsIt) {
  Scene scene;
  auto* s = scene.createObject("s")->addComponent<Steps>();
  RoutineHandle h = s->startRoutine(s->stopsItself());
  EXPECT_FALSE(h.running());
  scene.tick(0.02f);
  EXPECT_EQ(s->log, (std::vector<std::string>{"a"}));
}

TEST(Routine, StartOnInactiveComponentIsRefused) {
  CornTest::CountingAssertHook misuse;
  Scene scene;
  Log::Capture log;
  GameObject* o = scene.createObject("o");
  auto* s = o->addComponent<Steps>();
  o->setActive(false);
  RoutineHandle h = s->startRoutine(s->framesThenSeconds());
  EXPECT_FALSE(h.running());
  // Not even the first push has run: calling framesThenSeconds() only makes the routine, and its
  // first step is left to startRoutine.
  EXPECT_TRUE(s->log.empty());
  EXPECT_EQ(log.countContaining("startRoutine refused"), 1u);
}

TEST(Routine, DestroyingTheComponentEndsRoutinesAtFrameEnd) {
  Scene scene;
  auto* s = scene.createObject("s")->addComponent<Steps>();
  RoutineHandle h = s->startRoutine(s->framesThenSeconds());
  destroy(&s->gameObject());
  EXPECT_TRUE(h.running());
  scene.tick(0.02f);  // resumed once more this frame, then ended with the object
  EXPECT_FALSE(h.running());
  EXPECT_EQ(scene.routines().count(), 0u);
}

// Stopping a routine destroys its frame, whose locals' destructors may start
// routines and grow the scheduler's storage (the sanitizer tree sees a stale
// reference here).
TEST(Routine, LocalsThatStartRoutinesAsTheirFrameIsDestroyedAreSafe) {
  Scene scene;
  struct Spawner : Component {
    Steps* other = nullptr;
    Routine holdThenSpawn() {
      struct OnExit {
        Steps* steps;
        ~OnExit() {
          for (int i = 0; i < 64; ++i) steps->startRoutine(steps->framesThenSeconds());
        }
      } guard{other};
      // The loop never ends by itself, so guard's destructor runs only when the suspended frame is
      // destroyed from outside.
      for (;;) co_await NextFrame{};
    }
  };
  auto* steps = scene.createObject("s")->addComponent<Steps>();
  auto* spawner = scene.createObject("p")->addComponent<Spawner>();
  // Must be set before startRoutine, whose first step copies the pointer into guard.
  spawner->other = steps;
  RoutineHandle h = spawner->startRoutine(spawner->holdThenSpawn());
  spawner->setEnabled(false);
  EXPECT_FALSE(h.running());
  // These 64 belong to steps, which is still enabled, so disabling spawner ended only the holding
  // routine.
  EXPECT_EQ(scene.routines().count(), 64u);
  scene.tick(0.02f);
  EXPECT_EQ(steps->log.size(), 128u);  // each: its first step, then the next-frame step
}

}  // namespace
