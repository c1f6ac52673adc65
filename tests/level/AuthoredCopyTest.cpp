// Every authored field of a level component reaches a copy made from its
// template; a field the copy constructor lost would fail here by name.
#include "support/AuthoredCopy.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "character/CharacterController.hpp"
#include "feedback/Vibrator.hpp"
#include "level/CornController.hpp"
#include "level/CornGenerator.hpp"
#include "level/CornSlice.hpp"
#include "level/DrillController.hpp"
#include "level/LevelController.hpp"
#include "level/ObstacleController.hpp"
#include "level/PeelSector.hpp"
#include "level/SeedController.hpp"
#include "level/SliceData.hpp"
#include "level/SliceGenerator.hpp"
#include "platform/particles/ParticleSystem.hpp"

using namespace Corn::LevelSystem;
using CornTest::AuthoredCopy;
using Platform::Vector3;

namespace {

// A copy that missed a field would hold that field's default, so a value set here only proves
// something when it differs from the default. A new authored field needs both an assignment before
// copyOf and its name in the check; with the assignment alone, its loss would go unnoticed.
TEST(AuthoredCopyTest, LevelController) {
  AuthoredCopy t;
  auto& a = t.authored<LevelController>();
  a.levels = std::make_shared<LevelList>(LevelList{{"first", {}}, {"second", {}}});
  a.character = t.outside<CharacterController>();
  a.drill = t.outside<DrillController>();
  a.heatingSpeed = 0.7f;
  a.coolingSpeed = -0.2f;
  a.heatThreshold = 0.6f;
  a.vibrateTimings = {0, 30, 60};
  a.vibrator = t.outside<QUOSK::Vibrator::Vibrator>();
  a.startCornIndex = 2;
  // The copy comes after the last assignment because it can only show what the original held at
  // that moment.
  const auto& c = t.copyOf(a);
  EXPECT_COPIED_FIELDS(c, a, levels, character, drill, heatingSpeed, coolingSpeed, heatThreshold,
                       vibrateTimings, vibrator, startCornIndex);
}

// The fields go through two kinds of check: the three curves, appear, acceleration and
// deceleration, each have EXPECT_COPIED_CURVE, and the rest are named in the plain macros. The
// checks follow the order of the assignments, which makes a forgotten field easier to spot.
TEST(AuthoredCopyTest, CornController) {
  AuthoredCopy t;
  auto& a = t.authored<CornController>();
  a.cornGenerator = t.outside<CornGenerator>();
  a.angularSpeed = 90;
  a.rotationAxis = {1, 0, 0};
  a.preStartOffset = {-3, 0, 0};
  a.startOffset = {-1, 0, 0};
  a.endOffset = {4, 0, 0};
  a.appearTime = 0.3f;
  a.appear = CornTest::authoredCurve();
  a.cornSpeed = 2;
  a.acceleration = CornTest::authoredCurve();
  a.accelerationTime = 0.25f;
  a.deceleration = CornTest::authoredCurve();
  a.decelerationTime = 0.75f;
  a.particleSystem = t.outside<Platform::ParticleSystem>();
  a.cornLength = 1.5f;
  const auto& c = t.copyOf(a);
  EXPECT_COPIED_FIELDS(c, a, cornGenerator, angularSpeed, rotationAxis, preStartOffset, startOffset,
                       endOffset, appearTime);
  EXPECT_COPIED_CURVE(c, a, appear);
  EXPECT_COPIED(c, a, cornSpeed);
  EXPECT_COPIED_CURVE(c, a, acceleration);
  EXPECT_COPIED(c, a, accelerationTime);
  EXPECT_COPIED_CURVE(c, a, deceleration);
  EXPECT_COPIED_FIELDS(c, a, decelerationTime, particleSystem, cornLength);
}

TEST(AuthoredCopyTest, CobAssemblyParts) {
  AuthoredCopy t;
  auto& gen = t.authored<CornGenerator>();
  // One recipe entry is enough: a slice template with a length of 3. The template is an object
  // outside the cob, and the copy has to point at the same one.
  gen._level = {{t.outside<CornSlice>(), 3}};
  gen.cornController = t.outside<CornController>();
  gen.forwardCap = &t.outside("front").transform();
  gen.forwardOffset = {0.5f, 0, 0};
  gen.backwardCap = &t.outside("back").transform();
  gen.backwardOffset = {-0.5f, 0, 0};
  const auto& genCopy = t.copyOf(gen);
  // ASSERT ends the test here if the recipe was lost, since reading entry 0 of an empty vector
  // below would be undefined. The entry's two members are then compared one at a time.
  ASSERT_EQ(genCopy._level.size(), 1u);
  EXPECT_EQ(genCopy._level[0].sliceTemplate, gen._level[0].sliceTemplate);
  EXPECT_EQ(genCopy._level[0].length, 3);
  EXPECT_COPIED_FIELDS(genCopy, gen, cornController, forwardCap, forwardOffset, backwardCap,
                       backwardOffset);

  auto& slice = t.authored<CornSlice>();
  slice.data = std::make_shared<SliceData>();
  slice._sliceLength = 0.3f;
  slice.isObstacle = true;
  const auto& sliceCopy = t.copyOf(slice);
  EXPECT_COPIED_FIELDS(sliceCopy, slice, data, _sliceLength, isObstacle);

  // Only the settings of the ring are under test. LayOutSeeds is never called, so count is just a
  // number to be copied and no twelve seeds exist.
  auto& ring = t.authored<SliceGenerator>();
  ring.seedTemplate = &t.outside("seed");
  ring.anchor = &t.outside("anchor").transform();
  ring.radius = 0.8f;
  ring.count = 12;
  ring.offset = 0.1f;
  ring.angularOffset = 15;
  ring.rotationAxis = {1, 0, 0};
  ring.originDirection = {0, 0, 1};
  const auto& ringCopy = t.copyOf(ring);
  EXPECT_COPIED_FIELDS(ringCopy, ring, seedTemplate, anchor, radius, count, offset, angularOffset,
                       rotationAxis, originDirection);
}

TEST(AuthoredCopyTest, DrillController) {
  AuthoredCopy t;
  auto& a = t.authored<DrillController>();
  a.offset = {0, 1, 2};
  a.bitAndChuck = &t.outside("bit").transform();
  a.rotationAxis = {0, 1, 0};
  const auto& c = t.copyOf(a);
  EXPECT_COPIED_FIELDS(c, a, offset, bitAndChuck, rotationAxis);
}

// Seeds, peel sectors and obstacles share the seed's data; the peel speed is
// the one field of their own.
TEST(AuthoredCopyTest, SeedsPeelSectorsAndObstacles) {
  // One SeedData serves all three components. Comparing shared pointers compares addresses, so
  // each check demands that the copy shares this very object; a copy holding a duplicate with
  // equal contents would fail.
  AuthoredCopy t;
  auto data = std::make_shared<SeedData>();
  auto& seed = t.authored<SeedController>();
  seed.data = data;
  EXPECT_EQ(t.copyOf(seed).data, data);

  auto& peel = t.authored<PeelSector>();
  peel.data = data;
  // The peel speed is set before copyOf like the shared data, and is compared with the original's
  // value rather than a literal, so the number can change freely.
  peel._peelSpeed = 0.4f;
  const auto& peelCopy = t.copyOf(peel);
  EXPECT_EQ(peelCopy.data, data);
  EXPECT_COPIED(peelCopy, peel, _peelSpeed);

  auto& obstacle = t.authored<ObstacleController>();
  obstacle.data = data;
  EXPECT_EQ(t.copyOf(obstacle).data, data);
}

}  // namespace
