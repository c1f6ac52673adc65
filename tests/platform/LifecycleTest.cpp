#include <gtest/gtest.h>

#include "Recorder.hpp"
#include "platform/HeadlessDriver.hpp"
#include "platform/Log.hpp"

using namespace Platform;
using TestSupport::Journal;
using TestSupport::Recorder;

namespace {

TEST(Lifecycle, AddToActiveObjectRunsAwakeAndEnableAtOnceStartOnFirstFrame) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* o = scene.createObject("o");
  o->addComponent<Recorder>(j, "a", true);
  EXPECT_EQ(j, (Journal{"a.awake", "a.enable"}));
  scene.tick(0.02f);
  EXPECT_EQ(j, (Journal{"a.awake", "a.enable", "a.fixed", "a.start", "a.update"}));
}

TEST(Lifecycle, DisabledComponentAwakesButStartWaitsForEnable) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* o = scene.createObject("o");
  o->setActive(false);
  auto* r = o->addComponent<Recorder>(j, "a", true);
  r->setEnabled(false);
  EXPECT_TRUE(j.empty());
  o->setActive(true);
  EXPECT_EQ(j, (Journal{"a.awake"}));
  scene.tick(0.02f);
  EXPECT_EQ(j, (Journal{"a.awake"}));
  r->setEnabled(true);
  scene.tick(0.02f);
  EXPECT_EQ(j, (Journal{"a.awake", "a.enable", "a.fixed", "a.start", "a.update"}));
}

TEST(Lifecycle, ActivationIsParentFirstDeactivationChildrenFirst) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* root = scene.createObject("root");
  root->setActive(false);
  GameObject* child = scene.createObject("child", &root->transform());
  root->addComponent<Recorder>(j, "root1");
  root->addComponent<Recorder>(j, "root2");
  child->addComponent<Recorder>(j, "child");
  root->setActive(true);
  EXPECT_EQ(j, (Journal{"root1.awake", "root1.enable", "root2.awake", "root2.enable", "child.awake",
                        "child.enable"}));
  j.clear();
  root->setActive(false);
  EXPECT_EQ(j, (Journal{"child.disable", "root2.disable", "root1.disable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
}

TEST(Lifecycle, InactiveAncestorKeepsChildFromRunningUntilBothActive) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* root = scene.createObject("root");
  GameObject* child = scene.createObject("child", &root->transform());
  child->setActive(false);
  child->addComponent<Recorder>(j, "c");
  root->setActive(false);
  child->setActive(true);  // parent still inactive
  EXPECT_TRUE(j.empty());
  root->setActive(true);
  EXPECT_EQ(j, (Journal{"c.awake", "c.enable"}));
}

TEST(Lifecycle, ReparentingUnderInactiveParentDisables) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* hidden = scene.createObject("hidden");
  hidden->setActive(false);
  GameObject* o = scene.createObject("o");
  o->addComponent<Recorder>(j, "o");
  j.clear();
  o->transform().setParent(&hidden->transform());
  EXPECT_EQ(j, (Journal{"o.disable"}));
  o->transform().setParent(nullptr);
  EXPECT_EQ(j, (Journal{"o.disable", "o.enable"}));
}

// A component that reacts inside its own hooks, to check what the guard allows.
class Reactor : public Component {
 public:
  Journal* journal = nullptr;
  GameObject* toDeactivate = nullptr;
  GameObject* toReparent = nullptr;
  bool disableSelfInAwake = false;

 protected:
  void awake() override {
    journal->push_back("reactor.awake");
    if (disableSelfInAwake) setEnabled(false);
    if (toDeactivate) toDeactivate->setActive(false);
    if (toReparent) toReparent->transform().setParent(nullptr);
  }
  void onEnable() override { journal->push_back("reactor.enable"); }
};

TEST(Lifecycle, AwakeThatDisablesItsComponentGetsNoEnable) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* o = scene.createObject("o");
  o->setActive(false);
  auto* r = o->addComponent<Reactor>();
  r->journal = &j;
  r->disableSelfInAwake = true;
  o->setActive(true);
  EXPECT_EQ(j, (Journal{"reactor.awake"}));
}

TEST(Lifecycle, DeactivatingAnObjectFromInsideItsActivationIsConsistent) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* o = scene.createObject("o");
  o->setActive(false);
  auto* r = o->addComponent<Reactor>();
  r->journal = &j;
  r->toDeactivate = o;
  o->addComponent<Recorder>(j, "second");
  o->setActive(true);
  // The object went inactive during its own activation: the later component
  // never starts, and nothing is left half enabled.
  EXPECT_FALSE(o->activeInHierarchy());
  EXPECT_EQ(j, (Journal{"reactor.awake"}));
  o->setActive(true);
  EXPECT_EQ(j, (Journal{"reactor.awake", "reactor.enable", "second.awake", "second.enable"}));
}

TEST(Lifecycle, ReparentingInsideAnActivatingTreeIsRefused) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  Log::Capture log;
  GameObject* root = scene.createObject("root");
  root->setActive(false);
  GameObject* child = scene.createObject("child", &root->transform());
  auto* r = root->addComponent<Reactor>();
  r->journal = &j;
  r->toReparent = child;
  root->setActive(true);
  EXPECT_EQ(child->parent(), root);
  EXPECT_EQ(log.countContaining("setParent refused: 'child'"), 1u);
}

TEST(Lifecycle, TemplatesNeverRunAndCopiesRunInsideInstantiate) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* t = scene.createTemplate("T");
  t->addComponent<Recorder>(j, "t");
  GameObject* tc = scene.createObject("tc", &t->transform());
  tc->addComponent<Recorder>(j, "tc");
  scene.tick(0.02f);
  EXPECT_TRUE(j.empty());
  EXPECT_FALSE(t->activeInHierarchy());
  EXPECT_TRUE(tc->isTemplate());

  GameObject* copy = scene.instantiate(*t);
  EXPECT_EQ(j, (Journal{"t.awake", "t.enable", "tc.awake", "tc.enable"}));
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_FALSE(copy->isTemplate());
}

TEST(Lifecycle, DisablingARoutinesComponentEndsItsRoutines) {
  Scene scene;
  struct Looper : Component {
    int steps = 0;
    Routine loop() {
      for (;;) {
        ++steps;
        co_await NextFrame{};
      }
    }
  };
  auto* l = scene.createObject("l")->addComponent<Looper>();
  RoutineHandle h = l->startRoutine(l->loop());
  scene.tick(0.02f);
  EXPECT_EQ(l->steps, 2);
  l->setEnabled(false);
  EXPECT_FALSE(h.running());
  scene.tick(0.02f);
  EXPECT_EQ(l->steps, 2);
}

}  // namespace
