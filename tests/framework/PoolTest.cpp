/*
 * Checks how the pool hands out units and takes them back within a live scene. The fixture
 * registers one template cell at scale 3, and the tests then call Get and Add on the shared pool:
 * Get returns a waiting idle unit, else a copy of the template, else null with a warning. Cells
 * count their Reset and Off calls, which shows what the pool did to them.
 */
#include <gtest/gtest.h>

#include "framework/Pool.hpp"

namespace {

using namespace Platform;

class Cell : public Component, public IPoolable {
 public:
  int resets = 0;
  int offs = 0;
  UnitType Type() const override { return UnitType::Cell; }
  Platform::Transform* Transform() override { return &transform(); }
  void Off() override { ++offs; }
  void Reset() override { ++resets; }
};

struct PoolFixture : ::testing::Test {
  // Must stay the first member: members initialise in declaration order, and both lines below need
  // a scene.
  Scene scene;
  Pool* pool = Pool::Instance();
  GameObject* parent = scene.createObject("parent");
  Cell* templateCell = nullptr;

  void SetUp() override {
    GameObject* t = scene.createTemplate("CellTemplate");
    t->transform().setLocalScale({3, 3, 3});
    templateCell = t->addComponent<Cell>();
    pool->IPullableTemplates.push_back(templateCell);
  }
};

TEST_F(PoolFixture, CopiesTemplateKeepingItsScaleThenReusesFirstInFirstOut) {
  Cell* a = pool->Get<Cell>(UnitType::Cell, {1, 1, 1}, &parent->transform());
  Cell* b = pool->Get<Cell>(UnitType::Cell, {1, 1, 1}, nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a, templateCell);
  EXPECT_EQ(a->resets, 1);
  EXPECT_EQ(a->gameObject().parent(), parent);
  EXPECT_EQ(a->transform().localScale(), Vector3(3, 3, 3));
  EXPECT_EQ(b->gameObject().parent(), nullptr);

  // b goes in before a, so the next two Gets must return b, then a.
  pool->Add(*b);
  pool->Add(*a);
  EXPECT_EQ(a->offs, 1);
  Cell* first = pool->Get<Cell>(UnitType::Cell, {2, 2, 2}, &parent->transform());
  EXPECT_EQ(first, b);
  EXPECT_EQ(b->gameObject().parent(), parent);
  EXPECT_EQ(b->transform().localScale(), Vector3(2, 2, 2));
  Cell* second = pool->Get<Cell>(UnitType::Cell, {5, 5, 5}, nullptr);
  EXPECT_EQ(second, a);
  EXPECT_EQ(a->transform().localScale(), Vector3(3, 3, 3));  // no parent: scale untouched
  EXPECT_EQ(a->resets, 2);
}

TEST_F(PoolFixture, NoIdleUnitAndNoTemplateWarnsAndReturnsAbsent) {
  pool->IPullableTemplates.clear();
  Log::Capture log;
  EXPECT_EQ(pool->Get<Cell>(UnitType::Cell, {1, 1, 1}, nullptr), nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "prefab not found"));
}

TEST_F(PoolFixture, IdleUnitDestroyedWhileWaitingIsSkipped) {
  Cell* a = pool->Get<Cell>(UnitType::Cell, {1, 1, 1}, nullptr);
  Cell* b = pool->Get<Cell>(UnitType::Cell, {1, 1, 1}, nullptr);
  pool->Add(*a);
  pool->Add(*b);
  destroy(&a->gameObject());
  // destroy() only marks the object; the tick carries it out, leaving a dead entry ahead of b.
  scene.tick(0.02f);
  EXPECT_EQ(pool->Get<Cell>(UnitType::Cell, {1, 1, 1}, nullptr), b);
}

}  // namespace
