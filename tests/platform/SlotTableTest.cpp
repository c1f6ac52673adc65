// The slot table under the object registry, physics and tweens: handles go
// stale when their occupant goes, slots come back last freed first from the
// pool asked for, and a retired slot waits for its release.
#include <gtest/gtest.h>

#include <string>

#include "platform/SlotTable.hpp"

using Platform::SlotTable;

namespace {

TEST(SlotTable, AHandleReadsStaleOnceItsOccupantIsRetiredAndTheSlotComesBack) {
  SlotTable<std::string> table;
  const uint32_t a = table.acquire();
  const uint32_t b = table.acquire();
  const uint32_t first = table.generation(a);
  EXPECT_EQ(first, 1u);
  EXPECT_TRUE(table.alive(a, first));
  EXPECT_FALSE(table.alive(a, 0)) << "a zeroed handle is never alive";
  EXPECT_FALSE(table.alive(99, 1)) << "past the end";
  table[a] = "kept";

  table.retire(a);
  EXPECT_FALSE(table.alive(a, first));
  EXPECT_EQ(table.acquire(), 2u) << "retired is not released: the slot is not handed out";
  table.release(a);
  table.free(b);
  EXPECT_EQ(table.acquire(), b) << "last freed first";
  EXPECT_EQ(table.acquire(), a);
  EXPECT_EQ(table[a], "kept") << "a reused entry is what its owner left in it";
  EXPECT_TRUE(table.alive(a, first + 1));
}

TEST(SlotTable, APoolIsAskedFirstThenTheOthers) {
  SlotTable<int, 2> table;
  const uint32_t tween = table.addFree(0);
  const uint32_t sequence = table.addFree(1);
  EXPECT_EQ(table.acquire(1), sequence);
  EXPECT_EQ(table.acquire(1), tween) << "the other pool before a new slot";
  EXPECT_EQ(table.acquire(1), 2u);
  table.release(tween, 1);
  EXPECT_EQ(table.freeSlots(1).size(), 1u);
  EXPECT_TRUE(table.freeSlots(0).empty());
}

}  // namespace
