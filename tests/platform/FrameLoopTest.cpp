#include <gtest/gtest.h>

#include "Recorder.hpp"
#include "platform/HeadlessDriver.hpp"
#include "platform/Random.hpp"

using namespace Platform;
using TestSupport::Journal;
using TestSupport::Recorder;

namespace {

class FrameCounter : public Component {
 public:
  int fixed = 0;
  int frames = 0;
  float fixedDelta = 0;

 protected:
  void fixedUpdate() override {
    ++fixed;
    fixedDelta = time().deltaTime;
  }
  void update() override { ++frames; }
};

TEST(FrameLoop, PhysicsTicksFollowAccumulatedScaledTimeWithAClamp) {
  Scene scene;
  auto* c = scene.createObject("c")->addComponent<FrameCounter>();
  scene.tick(0.05f);  // 2 ticks, 0.01 carried
  EXPECT_EQ(c->fixed, 2);
  EXPECT_FLOAT_EQ(c->fixedDelta, 0.02f);
  scene.tick(0.01f);  // carried 0.01 + 0.01: one more
  EXPECT_EQ(c->fixed, 3);
  scene.tick(10.0f);  // a stall counts as maximumDeltaTime (1/3 s): 16 ticks, not 500
  EXPECT_EQ(c->fixed, 3 + 16);
  scene.setTimeScale(0);
  scene.tick(0.1f);
  EXPECT_EQ(c->fixed, 19);
  EXPECT_EQ(c->frames, 4);
  EXPECT_FLOAT_EQ(scene.time().deltaTime, 0);
  EXPECT_FLOAT_EQ(scene.time().unscaledDeltaTime, 0.1f);
}

TEST(FrameLoop, ComponentEnabledDuringUpdateStartsNextFrame) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  struct Enabler : Component {
    GameObject* target = nullptr;
    void update() override {
      if (target && !target->activeSelf()) target->setActive(true);
    }
  };
  GameObject* later = scene.createObject("later");
  later->setActive(false);
  later->addComponent<Recorder>(j, "later", true);
  scene.createObject("e")->addComponent<Enabler>()->target = later;
  scene.tick(0.02f);
  EXPECT_EQ(j, (Journal{"later.awake", "later.enable"}));
  scene.tick(0.02f);
  EXPECT_EQ(j,
            (Journal{"later.awake", "later.enable", "later.fixed", "later.start", "later.update"}));
}

// Services whose phase hooks change the scene's list of systems, as a pointer
// handler does when it uses a service for the first time.
struct EarlyService : SceneService, SceneSystem {
  explicit EarlyService(Scene& s) { s.addSystem(*this, 50); }
  int inputs = 0;
  void inputPhase() override { ++inputs; }
};

struct MutatingService : SceneService, SceneSystem {
  explicit MutatingService(Scene& s) : scene(s) { s.addSystem(*this, 110); }
  Scene& scene;
  int inputs = 0;
  bool leave = false;
  void inputPhase() override {
    ++inputs;
    scene.service<EarlyService>();
  }
  void latePhase(float) override {
    if (leave) scene.removeSystem(*this);
  }
};

struct LaterService : SceneService, SceneSystem {
  explicit LaterService(Scene& s) { s.addSystem(*this, 120); }
  int lates = 0;
  void latePhase(float) override { ++lates; }
};

TEST(FrameLoop, SystemsMadeOrRemovedInAPhaseNeitherRepeatNorSkipOthers) {
  Scene scene;
  auto& mutating = scene.service<MutatingService>();
  auto& later = scene.service<LaterService>();
  scene.tick(0.01f);
  EXPECT_EQ(mutating.inputs, 1);  // the system made before it did not push it back into the walk
  EXPECT_EQ(scene.service<EarlyService>().inputs, 0);
  EXPECT_EQ(later.lates, 1);

  scene.tick(0.01f);
  EXPECT_EQ(mutating.inputs, 2);
  EXPECT_EQ(scene.service<EarlyService>().inputs, 1);

  mutating.leave = true;
  scene.tick(0.01f);
  EXPECT_EQ(later.lates, 3);  // the one after the leaving system still ran
  scene.tick(0.01f);
  EXPECT_EQ(mutating.inputs, 3);
  EXPECT_EQ(later.lates, 4);
}

// One frame walks the steps in the order Component.hpp lists them; this keeps
// that list true as the frame loop changes.
struct PhaseJournal : SceneService, SceneSystem {
  explicit PhaseJournal(Scene& s) { s.addSystem(*this, 100); }
  Journal* j = nullptr;
  void physicsStep(float) override { j->push_back("system.physicsStep"); }
  void inputPhase() override { j->push_back("system.input"); }
  void latePhase(float) override { j->push_back("system.late"); }
  void frameEnd() override { j->push_back("system.frameEnd"); }
};

class Stepper : public Component {
 public:
  Journal* j = nullptr;
  Component* doomed = nullptr;
  Routine nextFrame() {
    co_await NextFrame{};
    j->push_back("routine.frame");
  }

 protected:
  void start() override {
    j->push_back("stepper.start");
    startRoutine(nextFrame());
  }
  void fixedUpdate() override { j->push_back("stepper.fixed"); }
  void update() override {
    j->push_back("stepper.update");
    if (doomed) scene().destroy(doomed);
    doomed = nullptr;
  }
};

TEST(FrameLoop, OneFrameRunsItsStepsInTheDocumentedOrder) {
  Journal j;
  Scene scene;
  scene.service<PhaseJournal>().j = &j;
  auto* doomed = scene.createObject("doomed")->addComponent<Recorder>(j, "doomed");
  auto* stepper = scene.createObject("stepper")->addComponent<Stepper>();
  stepper->j = &j;
  scene.tick(0.02f);  // the start frame queues the routine for the next one
  scene.createObject("late")->addComponent<Recorder>(j, "late");  // its start is pending
  j.clear();
  stepper->doomed = doomed;
  scene.tick(0.02f);
  EXPECT_EQ(j, (Journal{"stepper.fixed", "system.physicsStep", "system.input", "late.start",
                        "stepper.update", "routine.frame", "system.late", "doomed.disable",
                        "doomed.destroy", "system.frameEnd"}));
}

TEST(Random, SeededSequenceRepeatsAndStaysInRange) {
  Random::seed(42);
  float first[5];
  for (float& v : first) v = Random::value();
  Random::seed(42);
  for (float v : first) {
    EXPECT_EQ(Random::value(), v);
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
  }
  for (int i = 0; i < 1000; ++i) {
    int r = Random::range(3, 6);
    EXPECT_GE(r, 3);
    EXPECT_LT(r, 6);
  }
  EXPECT_EQ(Random::range(4, 4), 4);
}

}  // namespace
