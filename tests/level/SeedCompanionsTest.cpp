// A seed added in code comes with what it needs to be eaten, as one
// assembled from content does: a trigger collider, a renderer and a mesh.
#include <gtest/gtest.h>

#include "level/ObstacleController.hpp"
#include "level/SeedController.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/BoxCollider.hpp"

namespace {

using namespace Corn::LevelSystem;

TEST(SeedCompanions, AddingASeedAddsWhatIsMissingAndKeepsWhatIsThere) {
  Platform::Scene scene;
  Platform::GameObject* bare = scene.createObject("bare seed");
  auto* seed = bare->addComponent<SeedController>();
  auto* collider = bare->getComponent<Platform::Collider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_TRUE(collider->isTrigger());
  ASSERT_NE(bare->getComponent<Platform::MeshFilter>(), nullptr);
  ASSERT_EQ(seed->MeshRenderer(), bare->getComponent<Platform::MeshRenderer>());
  ASSERT_NE(seed->MeshRenderer(), nullptr);
  // Eaten: hidden and out of contacts.
  EXPECT_TRUE(seed->OnHit(nullptr));
  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(seed->MeshRenderer()->enabled());

  // A collider of another shape already there is the seed's; nothing doubles.
  Platform::GameObject* boxed = scene.createObject("boxed obstacle");
  auto* box = boxed->addComponent<Platform::BoxCollider>();
  boxed->addComponent<ObstacleController>();
  EXPECT_EQ(boxed->getComponents<Platform::Collider>().size(), 1u);
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(boxed->getComponents<Platform::MeshRenderer>().size(), 1u);
}

}  // namespace
