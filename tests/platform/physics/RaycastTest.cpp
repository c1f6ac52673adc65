// Ray casts through real engine worlds: every collider crossed, nearest first,
// layer masks, distance limits, triggers, parts of a body and bad rays.
#include <gtest/gtest.h>

#include "platform/Log.hpp"
#include "platform/physics/PhysicsFixtures.hpp"
#include "support/CountingAssertHook.hpp"

namespace {

using namespace Platform;
using namespace PhysicsTest;

// The tests place colliders in a world and cast rays at them, with raycastAll for the full ordered
// list and raycast for the nearest hit. No test here advances a frame, so the casts themselves
// have to pick up objects just created, moved, rescaled or disabled. Lane gives most tests a fixed
// row of colliders with known entry distances. This helper reduces hits to collider names in the
// order reported, so one comparison checks both which colliders were hit and their order.
std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
  std::vector<std::string> out;
  for (const RaycastHit& h : hits) out.push_back(h.collider->name());
  return out;
}

// Along +z from the origin: boxes of size 1 at z 2 (layer 8), 4 (layer 0) and
// 6 (layer 8), a trigger sphere at 8 (layer 8), a capsule along z at 12.
struct Lane : World {
  Lane() {
    add("near", 2, 8)->addComponent<BoxCollider>();
    add("middle", 4, 0)->addComponent<BoxCollider>();
    add("far", 6, 8)->addComponent<BoxCollider>();
    sphere(add("ghost", 8, 8), 0.5f, true);
    auto* capsule = add("pill", 12, 8)->addComponent<CapsuleCollider>();
    capsule->setDirection(Axis::Z);
    // The height spans the whole capsule, caps included: half of 4 before the centre at 12 gives
    // 10.
    capsule->setHeight(4);  // its near end at z = 10
  }
  // The layer is already set when the caller adds a collider to the returned object.
  GameObject* add(const std::string& name, float z, int layer) {
    GameObject* o = object(name, {0, 0, z});
    o->layer = layer;
    return o;
  }
  // Distances must still come out in world units: the first box is reported at 1.5, not at 0.5 as
  // it would be if measured in lengths of this direction.
  const Ray forward{{0, 0, 0}, {0, 0, 3}};  // any length of direction
};

TEST(Raycast, ReportsEveryColliderCrossedNearestFirstWithinMaskAndDistance) {
  Lane lane;
  struct Case {
    const char* what;
    float distance;
    uint32_t mask;
    bool triggers;
    std::vector<std::string> expected;
  };
  // The limits 5.4 and 5.6 lie on either side of the far box's front face at 6 - 0.5 = 5.5, so the
  // limit applies to the point of entry and not to the collider's centre.
  const Case cases[] = {
      {"all", 100, LayerMask::All, true, {"near", "middle", "far", "ghost", "pill"}},
      {"layer 8 only", 100, LayerMask::of(8), true, {"near", "far", "ghost", "pill"}},
      {"layer 0 only", 100, LayerMask::of(0), true, {"middle"}},
      {"no layer", 100, 0, true, {}},
      {"up to 5.4", 5.4f, LayerMask::of(8), true, {"near"}},
      {"up to 5.6", 5.6f, LayerMask::of(8), true, {"near", "far"}},
      {"without triggers", 100, LayerMask::of(8), false, {"near", "far", "pill"}},
  };
  // One vector serves all the casts, so raycastAll must replace its contents; appended hits would
  // show up in the next case, most plainly in the one that expects none.
  std::vector<RaycastHit> hits;
  for (const Case& c : cases) {
    lane.physics().raycastAll(lane.forward, hits, c.distance, c.mask, c.triggers);
    EXPECT_EQ(names(hits), c.expected) << c.what;
  }
  // With the default arguments all five are found, so the defaults take in both layers and
  // triggers and reach at least to 10.
  lane.physics().raycastAll(lane.forward, hits);
  ASSERT_EQ(hits.size(), 5u);
  // Centre minus half the extent along z: 2 - 0.5 = 1.5 for the first box, 8 - 0.5 = 7.5 for the
  // sphere, 12 - 2 = 10 for the capsule.
  const float entry[] = {1.5f, 3.5f, 5.5f, 7.5f, 10.0f};
  for (size_t i = 0; i < hits.size(); ++i) {
    EXPECT_NEAR(hits[i].distance, entry[i], 1e-3f) << hits[i].collider->name();
    EXPECT_NEAR(hits[i].point.z, entry[i], 1e-3f);
    EXPECT_NEAR(hits[i].normal.z, -1.0f, 1e-3f);
  }

  RaycastHit nearest;
  // The mask applies before the nearest is chosen: the closer box on layer 8 does not hide the one
  // on layer 0.
  ASSERT_TRUE(lane.physics().raycast(lane.forward, nearest, 100, LayerMask::of(0)));
  EXPECT_EQ(nearest.collider->name(), "middle");
  EXPECT_FALSE(lane.physics().raycast(lane.forward, nearest, 1.4f));
}

TEST(Raycast, SeesCollidersWhereTheyAreNowAndOnlyWhileEnabled) {
  Lane lane;
  GameObject* nearObject = lane.scene.find("near");
  // Moved and rescaled this frame, before any step.
  nearObject->transform().setPosition({0, 0, 3});
  // The unit box now reaches 1 to each side of z = 3, so its front face is at 2.
  nearObject->transform().setLocalScale({2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(lane.physics().raycast(lane.forward, hit));
  EXPECT_EQ(hit.collider->name(), "near");
  EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);

  nearObject->getComponent<Collider>()->setEnabled(false);
  ASSERT_TRUE(lane.physics().raycast(lane.forward, hit));
  EXPECT_EQ(hit.collider->name(), "middle");
  lane.scene.find("middle")->setActive(false);
  ASSERT_TRUE(lane.physics().raycast(lane.forward, hit));
  EXPECT_EQ(hit.collider->name(), "far");
}

TEST(Raycast, APartOfABodyIsReportedAsItself) {
  World w;
  GameObject* cob = w.object("cob", {0, 0, 5});
  w.body(cob, true);
  for (int i = 0; i < 5; ++i) {
    GameObject* seed =
        w.object("seed" + std::to_string(i), {static_cast<float>(i) - 2, 0, 5}, &cob->transform());
    w.sphere(seed, 0.25f, true);
  }
  // The turn takes the seeds' x offsets of -2 to 2 onto z, between 3 and 7 around the cob's
  // centre, so a ray along z crosses all five. seed2 sits at the centre and does not move.
  cob->transform().setLocalEulerAngles({0, 90, 0});  // seeds now lie along z
  std::vector<RaycastHit> hits;
  EXPECT_EQ(w.physics().raycastAll(Ray{{0, 0, 0}, {0, 0, 1}}, hits), 5u);
  RaycastHit hit;
  ASSERT_TRUE(w.physics().raycast(Ray{{1, 0, 5}, {-1, 0, 0}}, hit));
  EXPECT_EQ(hit.collider->name(), "seed2");
  EXPECT_EQ(hit.collider->attachedRigidbody(), cob->getComponent<Rigidbody>());

  // A part moved within its body stays where it joined until refreshed.
  GameObject* seed2 = w.scene.find("seed2");
  // The ray from above first meets the old place, with its top at 0 + 0.25, and only after
  // refresh() the new one, at 3 + 0.25. Code that moves a part within its body must call refresh()
  // for casts to find it there.
  seed2->transform().setPosition({0, 3, 5});
  const Ray down{{0, 10, 5}, {0, -1, 0}};
  ASSERT_TRUE(w.physics().raycast(down, hit));
  EXPECT_NEAR(hit.point.y, 0.25f, 1e-3f);
  seed2->getComponent<Collider>()->refresh();
  ASSERT_TRUE(w.physics().raycast(down, hit));
  EXPECT_NEAR(hit.point.y, 3.25f, 1e-3f);
}

TEST(Raycast, ABadRayIsRefusedWithOneLine) {
  CornTest::CountingAssertHook misuse;
  Lane lane;
  Log::Capture capture;
  std::vector<RaycastHit> hits;
  // A direction of zero length cannot be normalised, and the NaN origin below gives no place to
  // start from. Each refused cast returns 0 and logs its own line, hence the count of two.
  EXPECT_EQ(lane.physics().raycastAll(Ray{{0, 0, 0}, {0, 0, 0}}, hits), 0u);
  EXPECT_EQ(lane.physics().raycastAll(Ray{{0, NAN, 0}, {0, 0, 1}}, hits), 0u);
  EXPECT_EQ(capture.countContaining("ray cast with no usable origin or direction"), 2u);
  EXPECT_EQ(lane.physics().raycastAll(lane.forward, hits, -1), 0u) << "no distance, no hits";
}

}  // namespace
