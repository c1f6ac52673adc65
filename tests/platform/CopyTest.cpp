#include <gtest/gtest.h>

#include "platform/Event.hpp"
#include "platform/Ref.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/Scene.hpp"

using namespace Platform;

namespace {

class Seed : public Component {
 public:
  int points = 1;
};

class Cob : public Component {
 public:
  std::vector<Ref<Seed>> seeds;
  Ref<Transform> tip;
  Ref<GameObject> outside;
  Ref<Cob> self;
  Event<int> onSeed;
  int awakeSeedsSeen = -1;
  RuntimeState<int> eaten{-1};
  RuntimeState<Ref<Seed>> lastEaten;
  Connections subscriptions;

 protected:
  void awake() override {
    awakeSeedsSeen = 0;
    for (auto& s : seeds) awakeSeedsSeen += s ? 1 : 0;
  }
};

TEST(Copy, RefsInsideTheTemplatePointIntoTheCopyOutsideOnesAreKept) {
  Scene scene;
  GameObject* outside = scene.createObject("outside");
  GameObject* t = scene.createTemplate("Cob");
  t->transform().setLocalPosition({1, 2, 3});
  auto* cob = t->addComponent<Cob>();
  for (int i = 0; i < 3; ++i) {
    GameObject* s = scene.createObject("seed" + std::to_string(i), &t->transform());
    s->addComponent<Seed>()->points = i + 10;
    cob->seeds.push_back(s->getComponent<Seed>());
  }
  cob->tip = t->transform().child(2);
  cob->outside = outside;
  cob->self = cob;
  cob->onSeed.subscribe([](int) {});
  cob->eaten = 7;
  cob->lastEaten = cob->seeds[1];
  cob->subscriptions += cob->onSeed.connect([](int) {});

  Cob* copy = scene.instantiate(*cob);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, cob);
  EXPECT_EQ(copy->awakeSeedsSeen, 3);  // refs are remapped before the copy's call points
  EXPECT_EQ(copy->transform().localPosition(), Vector3(1, 2, 3));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(copy->seeds[static_cast<size_t>(i)]);
    EXPECT_EQ(&copy->seeds[static_cast<size_t>(i)]->gameObject().transform(),
              copy->transform().child(i));
    EXPECT_EQ(copy->seeds[static_cast<size_t>(i)]->points, i + 10);
  }
  EXPECT_EQ(copy->tip.get(), copy->transform().child(2));
  EXPECT_EQ(copy->outside.get(), outside);
  EXPECT_EQ(copy->self.get(), copy);
  EXPECT_TRUE(copy->onSeed.empty());
  // Runtime state starts over in the copy; the template keeps its own.
  EXPECT_EQ(copy->eaten, -1);
  EXPECT_FALSE(copy->lastEaten.get());
  EXPECT_TRUE(copy->subscriptions.empty());
  EXPECT_EQ(cob->eaten, 7);
  EXPECT_EQ(cob->lastEaten->points, 11);
  EXPECT_EQ(cob->seeds[0]->gameObject().parent(), t);  // the template is untouched
}

TEST(Copy, CopiesAreIndependent) {
  Scene scene;
  GameObject* t = scene.createTemplate("Seed");
  t->addComponent<Seed>()->points = 5;
  Seed* a = scene.instantiate(*t)->getComponent<Seed>();
  Seed* b = scene.instantiate(*t)->getComponent<Seed>();
  a->points = 7;
  EXPECT_EQ(b->points, 5);
  EXPECT_EQ(t->getComponent<Seed>()->points, 5);
  destroy(&a->gameObject());
  scene.tick(0.02f);
  EXPECT_EQ(b->points, 5);
  EXPECT_EQ(scene.findObjectsOfType<Seed>().size(), 1u);
}

TEST(Copy, InactiveRootIsCopiedInactive) {
  Scene scene;
  GameObject* t = scene.createTemplate("T");
  t->setActive(false);
  GameObject* c = scene.instantiate(*t, {5, 0, 0}, Quaternion(1, 0, 0, 0));
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_EQ(c->transform().position(), Vector3(5, 0, 0));
  EXPECT_EQ(scene.findObjectOfType<Seed>(), nullptr);
}

TEST(Ref, AbsentForNullAndDestroyedTargetsAndAfterSlotReuse) {
  Scene scene;
  Ref<Seed> none;
  EXPECT_FALSE(none);
  EXPECT_TRUE(none == nullptr);
  auto* s = scene.createObject("s")->addComponent<Seed>();
  Ref<Seed> r(s);
  Ref<Component> asBase(r);
  destroy(s);
  scene.tick(0.02f);
  auto* reused = scene.createObject("s2")->addComponent<Seed>();  // may take the freed slot
  (void)reused;
  EXPECT_FALSE(r);
  EXPECT_FALSE(asBase);
}

}  // namespace
