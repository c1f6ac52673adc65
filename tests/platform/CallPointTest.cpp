#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Scene.hpp"

using namespace Platform;

namespace {

using Log = std::vector<std::string>;

struct Idle : Component {};
struct Ticks : Component {
  Log* log = nullptr;
  std::string label;

 protected:
  void update() override { log->push_back(label + ".update"); }
};
struct Physics : Component {
 protected:
  void fixedUpdate() override {}
};
struct Starts : Component {
  Log* log = nullptr;

 protected:
  void start() override { log->push_back("start"); }
};
struct InheritsTicks : Ticks {};  // the hook comes from a game base class
class SealedTicks final : public Component {
 protected:
  void update() override {}
};
class HiddenTicks : public Component {
 private:
  void update() override {}
};
struct Touches : Component {
 protected:
  void onTriggerEnter(Collider&) override {}
  void onTriggerExit(Collider&) override {}
};

template <class T>
constexpr uint8_t maskOf = detail::componentType<T>.callPoints;
using CT = ComponentType;

// Decided at compile time, once per class. A hook the probe cannot name (a
// private override, any hook of a final class) counts as overridden, which is
// never wrong.
static_assert(maskOf<Idle> == 0);
static_assert(maskOf<Ticks> == CT::kUpdate);
static_assert(maskOf<Physics> == CT::kFixedUpdate);
static_assert(maskOf<Starts> == CT::kStart);
static_assert(maskOf<InheritsTicks> == CT::kUpdate);
static_assert(maskOf<SealedTicks> == CT::kAll);
static_assert(maskOf<HiddenTicks> == CT::kUpdate);
static_assert(maskOf<Touches> == (CT::kTriggerEnter | CT::kTriggerExit));

Ticks* ticker(Scene& scene, Log& log, const std::string& label) {
  auto* t = scene.createObject(label)->addComponent<Ticks>();
  t->log = &log;
  t->label = label;
  return t;
}

// Components that skip the frame tick sit between the ones that use it; the
// ones called keep their enable order through a disable and re-enable, and a
// class that inherits its hook is called like its base.
TEST(CallPoints, OnlyOverridingClassesAreCalledInEnableOrder) {
  Log log;
  Scene scene;
  Ticks* a = ticker(scene, log, "a");
  for (int i = 0; i < 3; ++i) scene.createObject("idle")->addComponent<Idle>();
  Ticks* b = ticker(scene, log, "b");
  auto* c = scene.createObject("c")->addComponent<InheritsTicks>();
  c->log = &log;
  c->label = std::string("c");  // assigning the literal trips g++ 12's false -Wrestrict at -O3
  auto* s = scene.createObject("s")->addComponent<Starts>();
  s->log = &log;
  scene.tick(0.02f);
  EXPECT_EQ(log, (Log{"start", "a.update", "b.update", "c.update"}));

  log.clear();
  a->setEnabled(false);
  scene.tick(0.02f);
  a->setEnabled(true);  // joins at the end, as a newly enabled component does
  scene.tick(0.02f);
  EXPECT_EQ(log, (Log{"b.update", "c.update", "b.update", "c.update", "a.update"}));
  (void)b;
}

// A copy keeps its class's call points: the copied ticker ticks, the copied
// idle component is never queued or called.
TEST(CallPoints, CopiesKeepTheirClassCallPoints) {
  Log log;
  Scene scene;
  GameObject* t = scene.createTemplate("t");
  auto* original = t->addComponent<Ticks>();
  original->log = &log;
  original->label = "copy";
  t->addComponent<Idle>();
  GameObject* copy = scene.instantiate(*t);
  scene.tick(0.02f);
  scene.destroy(copy);
  scene.tick(0.02f);
  scene.tick(0.02f);
  EXPECT_EQ(log, (Log{"copy.update", "copy.update"}));
}

}  // namespace
