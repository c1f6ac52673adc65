/*
 * Runs the validation of a blend shape component on a mesh built in memory, without playing a
 * frame. Each test authors a list of weights, validates, and then looks at both the list and the
 * renderer, since validation may rewrite the first and writes to the second. The outcome turns on
 * whether the list's length equals the mesh's shape count: equal lengths are clamped and applied,
 * others are reset to zeros.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "character/BlendShapeController.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"

namespace {

using Corn::LevelSystem::BlendShapeController;
using namespace Platform;

struct Rig {
  Scene scene;
  std::shared_ptr<Mesh> mesh = Mesh::box();
  SkinnedMeshRenderer* skin = nullptr;
  BlendShapeController* shapes = nullptr;

  explicit Rig(int shapeCount) {
    // The shapes exist before the renderer receives the mesh, and the mesh stays shared, so
    // addShape can still change it later.
    for (int i = 0; i < shapeCount; ++i) addShape();
    GameObject* o = scene.createObject("face");
    skin = o->addComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = mesh;
    shapes = o->addComponent<BlendShapeController>();
    shapes->renderer = skin;
  }
  void addShape() {
    // The current count serves as the suffix, so names stay unique: shape0, shape1 and so on.
    std::string name = "shape" + std::to_string(mesh->blendShapeCount());
    mesh->addBlendShape(name, std::vector<Vector3>(mesh->vertexCount(), Vector3(0, 1, 0)));
  }
  void validate() { CallPoints::validate(*shapes); }
};

TEST(BlendShapeController, AppliesMatchingWeightsWithinTheAuthoredRange) {
  Rig rig(3);
  rig.shapes->blendWeights = {25.0f, 140.0f, -5.0f};
  rig.validate();
  EXPECT_EQ(rig.shapes->blendWeights, (std::vector<float>{25.0f, 100.0f, 0.0f}));
  EXPECT_FLOAT_EQ(rig.skin->getBlendShapeWeight(0), 25.0f);
  EXPECT_FLOAT_EQ(rig.skin->getBlendShapeWeight(1), 100.0f);
  EXPECT_FLOAT_EQ(rig.skin->getBlendShapeWeight(2), 0.0f);
}

TEST(BlendShapeController, ACountChangeZeroesEveryWeight) {
  Rig rig(2);
  rig.shapes->blendWeights = {30.0f, 60.0f};
  rig.validate();
  // The list holds two weights and the mesh now has three shapes, so 30 and 60 are dropped rather
  // than kept with a zero appended.
  rig.addShape();
  rig.validate();
  EXPECT_EQ(rig.shapes->blendWeights, (std::vector<float>{0.0f, 0.0f, 0.0f}));
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(rig.skin->getBlendShapeWeight(i), 0.0f) << i;
}

TEST(BlendShapeController, MeshWithoutShapesLeavesAnEmptyListAndSetsNothing) {
  Rig rig(0);
  rig.shapes->blendWeights = {50.0f};
  Log::Capture log;
  rig.validate();
  EXPECT_TRUE(rig.shapes->blendWeights.empty());
  EXPECT_TRUE(log.entries().empty());  // no out-of-range writes to the renderer
}

TEST(BlendShapeController, WithoutAMeshKeepsTheAuthoredWeights) {
  Rig rig(1);
  // With no mesh there is no shape count to compare with, so validation logs one error and leaves
  // the list's length and values as they were.
  rig.skin->sharedMesh = nullptr;
  rig.shapes->blendWeights = {40.0f, 70.0f};
  Log::Capture log;
  rig.validate();
  EXPECT_EQ(log.count(LogLevel::Error, "BlendShapeController on face has no skinned mesh to set"),
            1u);
  EXPECT_EQ(rig.shapes->blendWeights, (std::vector<float>{40.0f, 70.0f}));
}

}  // namespace
