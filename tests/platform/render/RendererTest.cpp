/*
 * Checks where a renderer's effective values come from: its own property block comes before its
 * material, and that material is either shared or an instance made for this renderer. The fixture
 * gives its renderers one common material, so differences between them can only come from blocks
 * or instances. Further tests follow the registry as renderers are disabled and destroyed, and
 * bake a skinned mesh from weights held by each renderer.
 */
#include <gtest/gtest.h>

#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/RenderRegistry.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"

namespace {

using namespace Platform;

class RendererTest : public ::testing::Test {
 protected:
  MeshRenderer* makeRenderer(const char* name = "r") {
    GameObject* go = scene.createObject(name);
    go->addComponent<MeshFilter>(Mesh::box());
    auto* r = go->addComponent<MeshRenderer>();
    r->setSharedMaterial(shared);
    return r;
  }

  Scene scene;
  std::shared_ptr<Material> shared = std::make_shared<Material>("Tooth");
};

TEST_F(RendererTest, ReadingARenderersBlockReplacesTheBlocksContents) {
  MeshRenderer* withBlock = makeRenderer();
  MeshRenderer* without = makeRenderer();
  MaterialPropertyBlock block;
  block.setFloat("_Heat", 0.7f);
  withBlock->setPropertyBlock(block);

  // The block is given a property the renderer does not have, so that a read which merged instead
  // of replacing would leave it behind.
  block.clear();
  block.setFloat("_Other", 3);
  withBlock->getPropertyBlock(block);
  EXPECT_FLOAT_EQ(block.getFloat("_Heat"), 0.7f);
  EXPECT_FALSE(block.hasFloat("_Other"));

  EXPECT_FALSE(without->hasPropertyBlock());
  // Reading from a renderer without a block empties the caller's block too.
  without->getPropertyBlock(block);
  EXPECT_TRUE(block.isEmpty());
}

TEST_F(RendererTest, OneBlockServesManyRenderersEachKeepingItsOwnCopy) {
  // The teeth's pattern: read the renderer's block if it has one, set one
  // property, apply; then the same block goes on to the next renderer.
  MeshRenderer* teeth[3] = {makeRenderer(), makeRenderer(), makeRenderer()};
  MaterialPropertyBlock block;
  // The block still holds the previous tooth's value when it reaches the next one, and setFloat
  // overwrites it. The expectations below hold only if setPropertyBlock copies: with a shared
  // block, the three teeth would all show the last value written.
  auto write = [&](MeshRenderer* r, float heat) {
    if (r->hasPropertyBlock()) r->getPropertyBlock(block);
    block.setFloat("_Heat", heat);
    r->setPropertyBlock(block);
  };
  write(teeth[0], 1.0f);
  write(teeth[1], 0.5f);
  write(teeth[2], 0.25f);
  write(teeth[0], 0.0f);
  EXPECT_FLOAT_EQ(teeth[0]->effectiveFloat("_Heat"), 0.0f);
  EXPECT_FLOAT_EQ(teeth[1]->effectiveFloat("_Heat"), 0.5f);
  EXPECT_FLOAT_EQ(teeth[2]->effectiveFloat("_Heat"), 0.25f);
  EXPECT_EQ(teeth[1]->propertyOverrides().size(), 1u);

  // An empty block removes the overrides; the material's value shows again.
  shared->setFloat("_Heat", 0.1f);
  teeth[2]->setPropertyBlock(MaterialPropertyBlock{});
  EXPECT_FALSE(teeth[2]->hasPropertyBlock());
  EXPECT_FLOAT_EQ(teeth[2]->effectiveFloat("_Heat"), 0.1f);
}

TEST_F(RendererTest, MaterialInstancesAreMadeOnRequestPerRenderer) {
  shared->setFloat("_Grow", 0.0f);
  GameObject* tmpl = scene.createTemplate("peel");
  tmpl->addComponent<MeshRenderer>()->setSharedMaterial(shared);
  auto* a = scene.instantiate(*tmpl)->getComponent<MeshRenderer>();
  auto* b = scene.instantiate(*tmpl)->getComponent<MeshRenderer>();
  EXPECT_EQ(a->sharedMaterial(), shared);

  // The first call to material() makes a copy and puts it on this renderer alone, so 0.6 shows on
  // a while b and the shared material stay at 0.
  std::shared_ptr<Material> mine = a->material();
  EXPECT_EQ(a->material(), mine);  // made once
  EXPECT_NE(mine, shared);
  EXPECT_EQ(mine->name, "Material (Instance)");
  mine->setFloat("_Grow", 0.6f);
  EXPECT_FLOAT_EQ(a->effectiveFloat("_Grow"), 0.6f);
  EXPECT_FLOAT_EQ(b->effectiveFloat("_Grow"), 0.0f);
  EXPECT_FLOAT_EQ(shared->getFloat("_Grow"), 0.0f);

  // A copy of an instanced renderer starts on that instance and makes its own on request.
  auto* c = scene.instantiate(a->gameObject())->getComponent<MeshRenderer>();
  EXPECT_EQ(c->sharedMaterial(), mine);
  // Until this call c points at the very instance a uses, and a write through sharedMaterial()
  // would show on both. The new copy carries over the 0.6.
  EXPECT_NE(c->material(), mine);
  EXPECT_FLOAT_EQ(c->material()->getFloat("_Grow"), 0.6f);
}

TEST_F(RendererTest, RegistryListsRenderersWhileTheyAreDrawn) {
  MeshRenderer* a = makeRenderer();
  MeshRenderer* b = makeRenderer();
  auto& registry = scene.service<RenderRegistry>();
  ASSERT_EQ(registry.renderers().size(), 2u);
  a->setEnabled(false);
  ASSERT_EQ(registry.renderers().size(), 1u);
  EXPECT_EQ(registry.renderers()[0], b);
  // A box has 24 vertices because its six faces each have four corners of their own, which lets
  // every face keep a flat normal.
  EXPECT_EQ(static_cast<MeshRenderer*>(registry.renderers()[0])->mesh()->vertexCount(), 24u);
  destroy(&b->gameObject());
  // Disabling took a renderer off the list at once, but a destroyed object goes only as the frame
  // runs, so a tick is needed before the check.
  scene.tick(0.02f);
  EXPECT_TRUE(registry.renderers().empty());
}

TEST(SkinnedMeshRenderer, BlendsShapesByWeightPerRenderer) {
  Scene scene;
  auto mesh = std::make_shared<Mesh>();
  mesh->setData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {0, 2, 1});
  ASSERT_TRUE(mesh->addBlendShape("smile", {{0, 0, 1}, {0, 0, 0}, {0, 0, 0}}));
  ASSERT_TRUE(mesh->addBlendShape("frown", {{0, 0, 0}, {0, 2, 0}, {0, 0, 0}}));
  auto* a = scene.createObject("a")->addComponent<SkinnedMeshRenderer>();
  auto* b = scene.createObject("b")->addComponent<SkinnedMeshRenderer>();
  a->sharedMesh = b->sharedMesh = mesh;

  EXPECT_EQ(a->getBlendShapeWeight(1), 0.0f);
  a->setBlendShapeWeight(0, 50);
  a->setBlendShapeWeight(1, 100);
  EXPECT_EQ(b->getBlendShapeWeight(0), 0.0f);

  std::vector<Vector3> v, n;
  // Weights are percentages of a shape's offsets. Vertex 0 moves by 50% of (0, 0, 1) to z = 0.5,
  // and vertex 1 goes from (1, 0, 0) by all of (0, 2, 0) to (1, 2, 0). The results go into the
  // caller's vectors and the shared mesh stays unchanged.
  a->bakeMesh(v, n);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0], Vector3(0, 0, 0.5f));
  EXPECT_EQ(v[1], Vector3(1, 2, 0));
  EXPECT_EQ(mesh->vertices()[0], Vector3(0, 0, 0));

  Log::Capture log;
  // The mesh has shapes 0 and 1, so 2 and -1 are both out of range. Each use logs one line, and
  // the read gives 0.
  a->setBlendShapeWeight(2, 10);
  EXPECT_EQ(a->getBlendShapeWeight(-1), 0.0f);
  EXPECT_EQ(log.countContaining("blend shape"), 2u);
}

}  // namespace
