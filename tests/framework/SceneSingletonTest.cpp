#include <gtest/gtest.h>

#include "framework/SceneSingleton.hpp"

namespace Corn::UI {
class Counter : public SceneSingleton<Counter> {
 public:
  int value = 0;
};
}  // namespace Corn::UI

class Plain : public SceneSingleton<Plain> {};

namespace {

using Corn::UI::Counter;
using namespace Platform;

TEST(SceneSingleton, ReadWithNoneCreatesOneObjectNamedAfterTheClass) {
  Scene scene;
  Counter* c = Counter::Instance();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->gameObject().name, "Corn.UI.Counter");
  EXPECT_EQ(Counter::Instance(), c);
  EXPECT_EQ(scene.roots().size(), 1u);
  EXPECT_EQ(Plain::Instance()->gameObject().name, "Plain");
}

TEST(SceneSingleton, SecondInstanceRemovesItselfFirstStaysRegistered) {
  Scene scene;
  Counter* first = scene.createObject("a")->addComponent<Counter>();
  GameObject* other = scene.createObject("b");
  Counter* second = other->addComponent<Counter>();
  EXPECT_EQ(Counter::Instance(), first);
  EXPECT_TRUE(second->destroyPending());
  scene.tick(0.02f);  // the duplicate's destroy hook clears the slot...
  EXPECT_EQ(other->getComponent<Counter>(), nullptr);
  EXPECT_TRUE(other->activeInHierarchy());  // ...its object stays
  EXPECT_EQ(Counter::Instance(), first);    // ...and the search finds the first again
}

TEST(SceneSingleton, DestroyedInstanceIsReplacedBySearchOrCreation) {
  Scene scene;
  GameObject* a = scene.createObject("a");
  Counter* first = a->addComponent<Counter>();
  GameObject* b = scene.createObject("b");
  b->setActive(false);
  Counter* spare = b->addComponent<Counter>();  // never awake: not registered
  destroy(first);
  scene.tick(0.02f);
  Counter* next = Counter::Instance();
  EXPECT_NE(next, spare);  // inactive objects are not searched: a new one is made
  EXPECT_EQ(next->gameObject().name, "Corn.UI.Counter");
  EXPECT_EQ(next, scene.findObjectOfType<Counter>());
}

}  // namespace
