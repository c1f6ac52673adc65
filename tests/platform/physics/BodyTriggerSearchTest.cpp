// The contact search over a body with many trigger parts: its tree is built
// when parts join and shrinks around parts that leave, so these cases change
// the parts between steps and check that the tooth touches exactly the parts
// that are there.
#include <gtest/gtest.h>

#include "PhysicsFixtures.hpp"

using namespace PhysicsTest;

namespace {

struct LongCob {
  World w;
  GameObject* cob;
  std::vector<GameObject*> seeds;

  // 40 seeds a unit apart along x, so the tree has many levels; the tooth at
  // the origin touches the one seed the cob brings over it.
  LongCob() {
    GameObject* tooth = w.object("tooth", {0, 0, 0});
    w.box(tooth, {0.5f, 0.5f, 0.5f}, true);
    w.journal(tooth);
    cob = w.object("cob", {0, 0, 0});
    w.body(cob, true);
    for (int i = 0; i < 40; ++i)
      seeds.push_back(seed(std::string("s").append(std::to_string(i)), i));
  }
  GameObject* seed(const std::string& name, int at) {
    GameObject* s = w.scene.createObject(name, &cob->transform());
    s->transform().setLocalPosition({static_cast<float>(at), 0, 0});
    w.sphere(s, 0.3f, true);
    return s;
  }
  // Brings the seed that sits at `at` along the cob over the tooth.
  std::vector<std::string> over(int at) {
    cob->transform().setPosition({-static_cast<float>(at), 0, 0});
    return w.step();
  }
};

TEST(BodyTriggerSearch, FindsExactlyThePartsThereAfterPartsLeaveAndJoin) {
  LongCob c;
  EXPECT_EQ(c.over(7), (std::vector<std::string>{"enter tooth<s7"}));
  EXPECT_EQ(c.over(33), (std::vector<std::string>{"exit tooth<s7", "enter tooth<s33"}));

  // Eaten seeds leave the body and its tree at once.
  c.seeds[20]->getComponent<Collider>()->setEnabled(false);
  Platform::destroy(c.seeds[21]);
  c.w.step();
  EXPECT_EQ(c.over(20), (std::vector<std::string>{"exit tooth<s33"}));
  EXPECT_TRUE(c.over(21).empty());
  // Their neighbours, which share tree nodes with them, are still found.
  EXPECT_EQ(c.over(22), (std::vector<std::string>{"enter tooth<s22"}));
  EXPECT_EQ(c.over(19), (std::vector<std::string>{"enter tooth<s19", "exit tooth<s22"}));
  EXPECT_EQ(c.over(21), (std::vector<std::string>{"exit tooth<s19"}));

  // A new part may take a freed part's place in the world's tables: it is
  // found where it sits, in the place of the destroyed one.
  c.seed("late", 21);
  c.seeds[20]->getComponent<Collider>()->setEnabled(true);
  EXPECT_EQ(c.w.step(), (std::vector<std::string>{"enter tooth<late"}));
  // Events go out in the order the colliders first registered.
  EXPECT_EQ(c.over(20), (std::vector<std::string>{"enter tooth<s20", "exit tooth<late"}));
  EXPECT_EQ(c.over(39), (std::vector<std::string>{"exit tooth<s20", "enter tooth<s39"}));
}

}  // namespace
