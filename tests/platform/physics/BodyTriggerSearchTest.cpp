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

// Parts of one size share their engine shape, and a part that leaves moves
// the body's last part into its place: what is left must still be found by
// contacts and rays alike, each part with its own size, wherever the tooth
// goes after standing still.
TEST(BodyTriggerSearch, PartsOfOneSizeLeaveWithoutDisturbingTheRest) {
  LongCob c;
  c.seed("big", 41)->getComponent<SphereCollider>()->setRadius(0.45f);
  EXPECT_EQ(c.over(5), (std::vector<std::string>{"enter tooth<s5"}));
  // The last part to join (s39), the first (s0) and one between leave.
  for (int at : {39, 0, 5})
    c.seeds[static_cast<size_t>(at)]->getComponent<Collider>()->setEnabled(false);
  EXPECT_EQ(c.w.step(), (std::vector<std::string>{"exit tooth<s5"}));

  std::vector<RaycastHit> hits;
  // From behind the cob's first seed along its length: the seeds left
  // (1-4, 6-38), the big one and the tooth.
  ASSERT_EQ(c.w.physics().raycastAll(Ray{{-10, 0, 0}, {1, 0, 0}}, hits), 39u);
  std::vector<std::string> names;
  for (const RaycastHit& h : hits) {
    const std::string& name = h.collider->name();
    if (name == "tooth") continue;
    names.push_back(name);
    const bool isBig = name == "big";
    const float at = isBig ? 41.f : std::stof(name.substr(1));
    EXPECT_NEAR(h.distance, at - 5 - (isBig ? 0.45f : 0.3f) + 10, 1e-2f) << name;
  }
  ASSERT_EQ(names.size(), 38u);
  EXPECT_EQ(names.front(), "s1");
  EXPECT_EQ(names[4], "s6");
  EXPECT_EQ(names.back(), "big");

  GameObject* tooth = c.w.scene.find("tooth");
  tooth->transform().setPosition({3, 0, 0});
  EXPECT_EQ(c.w.step(), (std::vector<std::string>{"enter tooth<s8"}));
  tooth->transform().setPosition({36, 0, 0});
  EXPECT_EQ(c.w.step(), (std::vector<std::string>{"exit tooth<s8", "enter tooth<big"}));
}

}  // namespace
