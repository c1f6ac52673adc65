#include <gtest/gtest.h>

#include "Recorder.hpp"
#include "platform/Event.hpp"
#include "platform/Ref.hpp"

using namespace Platform;
using TestSupport::Journal;
using TestSupport::Recorder;

namespace {

// The owner of an event destroys itself from inside its own raise, the way the
// level controller releases a cob from the cob's "done" notification.
class Raiser : public Component {
 public:
  Event<> onDone;
  int afterRaise = 0;
  void finish() {
    onDone.raise();
    ++afterRaise;  // still intact: destruction waits for the frame's end
  }
};

class Owner : public Component {
 public:
  Ref<Raiser> current;
  int handled = 0;
  void DoneHandler() {
    ++handled;
    current->onDone.unsubscribe(this, &Owner::DoneHandler);
    destroy(&current->gameObject());
  }
};

TEST(Destroy, DuringARaiseTheOwnerStaysIntactUntilTheFrameEnds) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* cob = scene.createObject("cob");
  auto* raiser = cob->addComponent<Raiser>();
  cob->addComponent<Recorder>(j, "cob");
  auto* second = scene.createObject("other")->addComponent<Owner>();
  auto* owner = scene.createObject("owner")->addComponent<Owner>();
  owner->current = raiser;
  second->current = raiser;
  raiser->onDone.subscribe(owner, &Owner::DoneHandler);
  raiser->onDone.subscribe(second, &Owner::DoneHandler);

  raiser->finish();
  EXPECT_EQ(owner->handled, 1);
  EXPECT_EQ(second->handled, 1);  // the raise went on after the destroy call
  EXPECT_EQ(raiser->afterRaise, 1);
  EXPECT_TRUE(owner->current);
  EXPECT_TRUE(cob->destroyPending());
  EXPECT_EQ(scene.findObjectOfType<Raiser>(), nullptr);

  j.clear();
  scene.tick(0.02f);
  EXPECT_EQ(j, (Journal{"cob.start", "cob.disable", "cob.destroy"}));
  EXPECT_FALSE(owner->current);
  EXPECT_TRUE(owner->current == nullptr);
}

TEST(Destroy, ObjectTakesChildrenAndComponentsChildrenFirst) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* root = scene.createObject("root");
  GameObject* child = scene.createObject("child", &root->transform());
  root->addComponent<Recorder>(j, "root");
  child->addComponent<Recorder>(j, "child");
  Ref<GameObject> childRef(child);
  Ref<Transform> childTransform(&child->transform());
  GameObject* grandchild = scene.createObject("grandchild", &child->transform());
  auto* deep = grandchild->addComponent<Recorder>(j, "deep");
  j.clear();
  destroy(root);
  // The whole tree reads destroyed, components included, and is no longer found.
  EXPECT_TRUE(child->destroyPending());
  EXPECT_TRUE(grandchild->destroyPending());
  EXPECT_TRUE(deep->destroyPending());
  EXPECT_EQ(scene.find("grandchild"), nullptr);
  destroy(child);  // already going with its parent: nothing more happens
  destroy(deep);
  scene.tick(0.02f);
  EXPECT_EQ(j, (Journal{"root.start", "child.start", "deep.start", "deep.disable", "child.disable",
                        "root.disable", "deep.destroy", "child.destroy", "root.destroy"}));
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(childTransform);
  EXPECT_TRUE(scene.roots().empty());
}

TEST(Destroy, ComponentAloneLeavesItsObject) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* o = scene.createObject("o");
  auto* r = o->addComponent<Recorder>(j, "r");
  o->addComponent<Recorder>(j, "keep");
  j.clear();
  destroy(r);
  scene.tick(0.02f);
  EXPECT_EQ(j, (Journal{"r.start", "keep.start", "r.disable", "r.destroy"}));
  EXPECT_EQ(o->components().size(), 1u);
}

TEST(Destroy, DestroyHookMayDestroyMoreInTheSameFrame) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  struct Chain : Component {
    GameObject* next = nullptr;
    void onDestroy() override {
      if (next) destroy(next);
    }
  };
  GameObject* a = scene.createObject("a");
  GameObject* b = scene.createObject("b");
  b->addComponent<Recorder>(j, "b");
  a->addComponent<Chain>()->next = b;
  j.clear();
  destroy(a);
  scene.tick(0.02f);
  EXPECT_EQ(j, (Journal{"b.start", "b.disable", "b.destroy"}));
  EXPECT_TRUE(scene.roots().empty());
}

TEST(Destroy, NeverAwokenComponentGetsNoDestroyHook) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* o = scene.createObject("o");
  o->setActive(false);
  o->addComponent<Recorder>(j, "r");
  destroy(o);
  scene.tick(0.02f);
  EXPECT_TRUE(j.empty());
}

}  // namespace
