// Content assembly of cobs: rings of seeds laid out from a slice generator,
// slices stacked from the recipe, caps placed, and the seed count that only
// counts what can be eaten. Also what bad recipes do.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "level/CornAssembly.hpp"
#include "level/CornController.hpp"
#include "level/CornGenerator.hpp"
#include "level/CornSlice.hpp"
#include "level/ObstacleController.hpp"
#include "level/PeelSector.hpp"
#include "level/SeedController.hpp"
#include "level/SliceGenerator.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace {

using namespace Corn::LevelSystem;
using Platform::GameObject;
using Platform::Vector3;

// Every test gets a fresh scene and one SeedData shared by all its seed templates. The helpers are
// used from the inside out: a seed template goes into slices, and slices go into the recipe of a
// cob.
class CornAssemblyTest : public testing::Test {
 protected:
  // Seed can be any component with a data member that accepts the shared SeedData; the tests pass
  // seeds, peel sectors and obstacles.
  template <class Seed>
  GameObject* seedTemplate(const char* name) {
    GameObject* o = scene.createTemplate(name);
    o->addComponent<Seed>()->data = data;
    return o;
  }

  // Returns a slice whose ring is already laid out. CornSlice and SliceGenerator sit on one
  // object, which lets a test reach the ring again through getComponent. The length only matters
  // for stacking along the cob; the ring itself has a fixed radius of 0.5 around z and starts at
  // +y.
  CornSlice* slice(GameObject* seed, int count, float length) {
    GameObject* o = scene.createTemplate("slice");
    auto* s = o->addComponent<CornSlice>();
    s->_sliceLength = length;
    auto* ring = o->addComponent<SliceGenerator>();
    ring->seedTemplate = seed;
    ring->count = count;
    ring->radius = 0.5f;
    ring->rotationAxis = Vector3(0, 0, 1);
    ring->originDirection = Vector3(0, 1, 0);
    // EXPECT is used because ASSERT returns without a value and so only compiles in a void
    // function. A failed layout is reported, but the test goes on.
    EXPECT_TRUE(LayOutSeeds(*ring));
    return s;
  }

  // The controller gets nothing but its axis. Its generator link and its length are left for
  // AssembleCorn to fill in, which the stacking test checks.
  CornGenerator* cob() {
    GameObject* root = scene.createTemplate("cob");
    root->addComponent<CornController>()->rotationAxis = Vector3(0, 0, 1);
    return root->addComponent<CornGenerator>();
  }

  Platform::Scene scene;
  std::shared_ptr<SeedData> data = std::make_shared<SeedData>();
};

TEST_F(CornAssemblyTest, ARingIsLaidOutAroundTheAxisWithEachSeedFacingOutwards) {
  CornSlice* s = slice(seedTemplate<SeedController>("seed"), 4, 0.2f);
  ASSERT_EQ(s->Seeds().size(), 4u);
  // Four seeds stand 360 / 4 = 90 degrees apart. Starting from 0.5 along +y and turning positively
  // about +z, the second lands at -x, the third at -y and the fourth at +x.
  const Vector3 expected[] = {{0, 0.5f, 0}, {-0.5f, 0, 0}, {0, -0.5f, 0}, {0.5f, 0, 0}};
  for (size_t i = 0; i < 4; ++i) {
    SeedController* seed = s->Seeds()[i].get();
    const Platform::Transform& t = seed->transform();
    EXPECT_LT(glm::distance(t.localPosition(), expected[i]), 1e-5f) << "seed " << i;
    EXPECT_LT(glm::distance(t.up(), glm::normalize(expected[i])), 1e-5f) << "up points outwards";
    EXPECT_LT(glm::distance(t.forward(), Vector3(0, 0, 1)), 1e-5f) << "forward along the axis";
    // The validation hook gave every seed a trigger, a renderer and a filter.
    ASSERT_NE(seed->getComponent<Platform::Collider>(), nullptr);
    EXPECT_TRUE(seed->getComponent<Platform::Collider>()->isTrigger());
    EXPECT_NE(seed->MeshRenderer(), nullptr);
  }

  // Laying out again replaces the ring.
  auto* ring = s->getComponent<SliceGenerator>();
  // Going from 4 to 3 tells replacing from adding: leftovers would make 7. Both the ring's list
  // and the slice's list must shrink.
  ring->count = 3;
  EXPECT_TRUE(LayOutSeeds(*ring));
  EXPECT_EQ(ring->Seeds().size(), 3u);
  EXPECT_EQ(s->Seeds().size(), 3u);
}

TEST_F(CornAssemblyTest, SlicesStackFrontToBackAndTheSeedCountLeavesOutObstacles) {
  CornSlice* seeds = slice(seedTemplate<SeedController>("seed"), 6, 0.2f);
  CornSlice* peel = slice(seedTemplate<PeelSector>("peel"), 4, 0.1f);
  CornSlice* obstacles = slice(seedTemplate<ObstacleController>("obstacle"), 3, 0.3f);
  CornGenerator* generator = cob();
  GameObject* front = scene.createObject("front cap", &generator->transform());
  GameObject* back = scene.createObject("back cap", &generator->transform());
  generator->forwardCap = &front->transform();
  generator->forwardOffset = Vector3(0, 0, 0.05f);
  generator->backwardCap = &back->transform();
  generator->backwardOffset = Vector3(0, 0, -0.05f);
  generator->_level = {{seeds, 2}, {obstacles, 1}, {peel, 1}, {seeds, 0}};

  ASSERT_TRUE(AssembleCorn(*generator));
  const auto& slices = generator->CornSlices();
  ASSERT_EQ(slices.size(), 4u);
  const float z[] = {0.0f, -0.2f, -0.4f, -0.7f};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(slices[i]->transform().localPosition().z, z[i], 1e-6f) << "slice " << i;
    EXPECT_EQ(&slices[i]->transform().parent()->gameObject(), &generator->gameObject());
  }
  EXPECT_EQ(generator->SeedCount(), 6 + 6 + 4) << "three obstacles listed, not counted";
  EXPECT_EQ(slices[2]->Seeds().size(), 3u);
  EXPECT_NEAR(front->transform().localPosition().z, 0.05f, 1e-6f);
  // The back cap's offset counts from the far end of the stack, -0.8, and the front cap's from 0.
  // With -0.05 added, the back cap ends up at -0.85.
  EXPECT_NEAR(back->transform().localPosition().z, -0.8f - 0.05f, 1e-6f);
  auto* controller = generator->getComponent<CornController>();
  EXPECT_EQ(controller->cornGenerator.get(), generator);
  // The controller reports the edible total, 6 + 6 + 4 = 16. If the three obstacles were included,
  // a cob could never be finished by eating.
  EXPECT_EQ(controller->TotalCorns(), 16);
  EXPECT_NEAR(controller->cornLength, 0.8f, 1e-6f);

  // Assembling again replaces the slices instead of adding to them.
  generator->_level = {{peel, 1}};
  // Leftovers would show in both numbers: 5 slices instead of 1, and 20 seeds instead of 4.
  ASSERT_TRUE(AssembleCorn(*generator));
  EXPECT_EQ(generator->CornSlices().size(), 1u);
  EXPECT_EQ(generator->SeedCount(), 4);
}

// A false result does not mean that nothing was built. Entries 0 and 1 are refused, yet the third
// still gives its slice of two seeds, so a caller has to look at the result and not at whether
// slices exist.
TEST_F(CornAssemblyTest, BadRecipeEntriesAreSkippedWithALineEach) {
  CornSlice* seeds = slice(seedTemplate<SeedController>("seed"), 2, 0.2f);
  CornGenerator* generator = cob();
  generator->_level = {{nullptr, 1}, {seeds, -2}, {seeds, 1}};
  // The capture has to exist before the first call that logs. It stays open to the end of the
  // test, so it also catches the line from the ring below.
  Platform::Log::Capture log;
  EXPECT_FALSE(AssembleCorn(*generator));
  // The number in the line is the entry's position in the recipe, counted from 0, which leads an
  // author straight to the bad entry.
  EXPECT_EQ(log.countContaining("CornGenerator on 'cob': recipe entry 0 has no slice template"),
            1u);
  EXPECT_EQ(log.countContaining("recipe entry 1 has a negative length -2"), 1u);
  EXPECT_EQ(generator->CornSlices().size(), 1u) << "the good entry is kept";
  EXPECT_EQ(generator->SeedCount(), 2);

  GameObject* o = scene.createTemplate("ring");
  auto* ring = o->addComponent<SliceGenerator>();
  ring->count = 5;
  // A ring asked for five seeds without a template fails as a whole: one line for the ring, not
  // one per seed, and an empty list.
  EXPECT_FALSE(LayOutSeeds(*ring));
  EXPECT_EQ(log.countContaining("SliceGenerator on 'ring': no seed template for 5 seeds"), 1u);
  EXPECT_TRUE(ring->Seeds().empty());
}

}  // namespace
