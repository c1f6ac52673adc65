#include <gtest/gtest.h>

#include "platform/CloneContext.hpp"
#include "platform/Event.hpp"
#include "platform/Ref.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/Scene.hpp"

using namespace Platform;

namespace {

class CopiedSeed : public Component {
 public:
  int points = 1;
};

class Cob : public Component {
 public:
  std::vector<Ref<CopiedSeed>> seeds;
  Ref<Transform> tip;
  Ref<GameObject> outside;
  Ref<Cob> self;
  Event<int> onSeed;
  int awakeSeedsSeen = -1;
  RuntimeState<int> eaten{-1};
  RuntimeState<Ref<CopiedSeed>> lastEaten;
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
    s->addComponent<CopiedSeed>()->points = i + 10;
    cob->seeds.push_back(s->getComponent<CopiedSeed>());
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

class Kernel : public Component {
 public:
  Ref<Cob> cob;               // on an ancestor, copied before it
  Ref<CopiedSeed> neighbour;  // on an earlier sibling
  Ref<CopiedSeed> own;        // on its own object, added after it
};

// Refs resolved while the copy is under way (to what was copied before them)
// and at its end (to what came after) alike, and a copy copied in turn: its
// Refs point into the newest copy, not back into the one it came from.
TEST(Copy, RefsToAncestorsSiblingsAndLaterPartsPointIntoEachCopyOfACopy) {
  Scene scene;
  GameObject* t = scene.createTemplate("Cob");
  auto* cob = t->addComponent<Cob>();
  GameObject* first = scene.createObject("first", &t->transform());
  auto* firstSeed = first->addComponent<CopiedSeed>();
  GameObject* second = scene.createObject("second", &t->transform());
  auto* kernel = second->addComponent<Kernel>();
  kernel->own = second->addComponent<CopiedSeed>();
  kernel->cob = cob;
  kernel->neighbour = firstSeed;
  cob->seeds.push_back(kernel->own.get());

  Cob* previous = cob;
  for (int generation = 0; generation < 3; ++generation) {
    SCOPED_TRACE(generation);
    Cob* copy = scene.instantiate(*previous);
    GameObject& root = copy->gameObject();
    auto* k = root.transform().child(1)->gameObject().getComponent<Kernel>();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->cob.get(), copy);
    EXPECT_EQ(k->neighbour.get(),
              root.transform().child(0)->gameObject().getComponent<CopiedSeed>());
    EXPECT_EQ(k->own.get(), k->gameObject().getComponent<CopiedSeed>());
    ASSERT_EQ(copy->seeds.size(), 1u);
    EXPECT_EQ(copy->seeds[0].get(), k->own.get());
    previous = copy;
  }
  EXPECT_EQ(kernel->cob.get(), cob);  // the template is untouched
  EXPECT_EQ(kernel->neighbour.get(), firstSeed);
}

TEST(Copy, CopiesAreIndependent) {
  Scene scene;
  GameObject* t = scene.createTemplate("Seed");
  t->addComponent<CopiedSeed>()->points = 5;
  CopiedSeed* a = scene.instantiate(*t)->getComponent<CopiedSeed>();
  CopiedSeed* b = scene.instantiate(*t)->getComponent<CopiedSeed>();
  a->points = 7;
  EXPECT_EQ(b->points, 5);
  EXPECT_EQ(t->getComponent<CopiedSeed>()->points, 5);
  destroy(&a->gameObject());
  scene.tick(0.02f);
  EXPECT_EQ(b->points, 5);
  EXPECT_EQ(scene.findObjectsOfType<CopiedSeed>().size(), 1u);
}

TEST(Copy, InactiveRootIsCopiedInactive) {
  Scene scene;
  GameObject* t = scene.createTemplate("T");
  t->setActive(false);
  GameObject* c = scene.instantiate(*t, {5, 0, 0}, Quaternion(1, 0, 0, 0));
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_EQ(c->transform().position(), Vector3(5, 0, 0));
  EXPECT_EQ(scene.findObjectOfType<CopiedSeed>(), nullptr);
}

TEST(Ref, AbsentForNullAndDestroyedTargetsAndAfterSlotReuse) {
  Scene scene;
  Ref<CopiedSeed> none;
  EXPECT_FALSE(none);
  EXPECT_TRUE(none == nullptr);
  auto* s = scene.createObject("s")->addComponent<CopiedSeed>();
  Ref<CopiedSeed> r(s);
  Ref<Component> asBase(r);
  destroy(s);
  scene.tick(0.02f);
  auto* reused = scene.createObject("s2")->addComponent<CopiedSeed>();  // may take the freed slot
  (void)reused;
  EXPECT_FALSE(r);
  EXPECT_FALSE(asBase);
}

// The marks a copy leaves on its originals: an inner copy's end gives the
// outer one its mapping back, and a finished copy's marks mean nothing to the
// next, even one made at the same address.
TEST(CopyMarks, NestedContextsRestoreTheOutersMappingAndFinishedOnesAreForgotten) {
  Object a, b, a1, a2, b2;
  {
    CloneContext outer;
    outer.map(a, a1);
    {
      CloneContext inner;
      inner.map(a, a2);
      inner.map(b, b2);
      EXPECT_EQ(inner.copyOf(&a), &a2);
      EXPECT_EQ(inner.copyOf(&b), &b2);
    }
    EXPECT_EQ(outer.copyOf(&a), &a1);
    EXPECT_EQ(outer.copyOf(&b), nullptr);
  }
  for (int round = 0; round < 2; ++round) {
    CloneContext next;  // on the stack where the last one was
    EXPECT_EQ(next.copyOf(&a), nullptr) << round;
    EXPECT_EQ(next.copyOf(&b), nullptr) << round;
    next.map(b, b2);
  }
}

}  // namespace
