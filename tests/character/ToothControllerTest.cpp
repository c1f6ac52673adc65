/*
 * Drives tooth components against real renderers in a scene and reads back the float overrides the
 * renderers end up with. The tests pass one MaterialPropertyBlock into several calls, so they pin
 * down that a write through a reused block stays with the renderer it was meant for. The last test
 * covers a tooth that has no renderer to write to.
 */
#include <gtest/gtest.h>

#include "character/ToothController.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace {

using Corn::LevelSystem::ToothController;
using namespace Platform;

// The renderer goes on before the tooth, and validate runs before the tooth is handed out, so a
// caller can use the renderer field at once without stepping a frame.
ToothController* makeTooth(Scene& scene, const char* name) {
  GameObject* o = scene.createObject(name);
  o->addComponent<MeshRenderer>();
  auto* tooth = o->addComponent<ToothController>();
  CallPoints::validate(*tooth);
  return tooth;
}

TEST(ToothController, SharedBlockLeavesEachToothWithItsLastWrite) {
  Scene scene;
  ToothController* a = makeTooth(scene, "a");
  ToothController* b = makeTooth(scene, "b");
  ASSERT_EQ(a->renderer.get(), a->getComponent<Renderer>());

  MaterialPropertyBlock block;
  a->ApplyColor(block, 1.3f);  // values past 1 pass through
  b->ApplyColor(block, 0.25f);
  // The block has just carried 0.25 for b. The third write must move only a to 0.5, which fails if
  // the renderers share the block instead of holding their own values.
  a->ApplyColor(block, 0.5f);
  EXPECT_FLOAT_EQ(a->renderer->effectiveFloat("_Heat"), 0.5f);
  EXPECT_FLOAT_EQ(b->renderer->effectiveFloat("_Heat"), 0.25f);
  EXPECT_EQ(a->renderer->propertyOverrides().size(), 1u);
}

TEST(ToothController, EnableResetsHeatThenShowsOrHides) {
  Scene scene;
  ToothController* t = makeTooth(scene, "t");
  MaterialPropertyBlock block;
  // Heat is put back to 1 before both passes, so the 0 read afterwards can only come from Enable,
  // whether it hides or shows.
  for (bool state : {false, true}) {
    t->ApplyColor(block, 1.0f);
    t->Enable(block, state);
    EXPECT_FLOAT_EQ(t->renderer->effectiveFloat("_Heat"), 0.0f) << state;
    EXPECT_EQ(t->renderer->enabled(), state);
  }
}

TEST(ToothController, KeepsOtherOverridesTheRendererAlreadyCarries) {
  Scene scene;
  ToothController* t = makeTooth(scene, "t");
  MaterialPropertyBlock own;
  own.setFloat("_Gloss", 0.8f);
  t->renderer->setPropertyBlock(own);

  MaterialPropertyBlock shared;
  shared.setFloat("_Stale", 9.0f);  // left by some earlier write
  t->ApplyColor(shared, 0.4f);
  EXPECT_FLOAT_EQ(t->renderer->effectiveFloat("_Gloss"), 0.8f);
  EXPECT_FLOAT_EQ(t->renderer->effectiveFloat("_Heat"), 0.4f);
  EXPECT_FALSE(t->renderer->propertyOverrides().has("_Stale"));
}

// The hit tint writes every frame: a missing renderer is one line, not one a frame.
TEST(ToothController, WithoutRendererLogsOnceAndWritesNothing) {
  Scene scene;
  auto* t = scene.createObject("bare")->addComponent<ToothController>();
  CallPoints::validate(*t);
  MaterialPropertyBlock block;
  Log::Capture log;
  // Five colour writes and the Enable below make six calls, yet the count must stay at one.
  for (int frame = 0; frame < 5; ++frame) t->ApplyColor(block, 0.2f * frame);
  t->Enable(block, false);
  EXPECT_EQ(log.count(LogLevel::Error, "ToothController on bare has no renderer"), 1u);
  EXPECT_TRUE(block.isEmpty());
}

}  // namespace
