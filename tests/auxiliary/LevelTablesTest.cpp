// The level tables' look-ups: cycling through a category's settings, and the
// category walk, with the cases that miss and the ones that cannot index.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "auxiliary/LevelTable.hpp"
#include "platform/Log.hpp"

namespace {

using Platform::Log;
using Platform::LogLevel;

std::shared_ptr<LevelsData> settings(int n) {
  auto data = std::make_shared<LevelsData>();
  for (int i = 0; i < n; ++i) data->_levels.push_back(std::make_shared<LevelsSetting>());
  return data;
}

LevelTable table(std::vector<int> types) {
  LevelTable t;
  for (int type : types) t._level.push_back({static_cast<Temp>(type), settings(1)});
  return t;
}

TEST(LevelsDataTest, LevelsCycleThroughTheSettings) {
  auto data = settings(3);
  const int levels[] = {0, 1, 2, 3, 7, 2147483647};
  const size_t expected[] = {0, 1, 2, 0, 1, 1};
  for (size_t i = 0; i < std::size(levels); ++i) {
    EXPECT_EQ(data->GetLevel(levels[i]), data->_levels[expected[i]].get()) << levels[i];
  }
}

TEST(LevelsDataTest, AnEmptyListOrANegativeLevelAnswersNoneWithOneErrorLine) {
  Log::Capture log;
  EXPECT_EQ(settings(0)->GetLevel(0), nullptr);
  EXPECT_EQ(settings(3)->GetLevel(-1), nullptr);
  ASSERT_EQ(log.entries().size(), 2u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
  EXPECT_NE(log.entries()[1].text.find("negative"), std::string::npos);
}

TEST(LevelTableTest, GetLevelWalksFromTheGuessedIndex) {
  struct Case {
    std::vector<int> types;
    int asked;
    int foundAt;  // -1: none, with the error line
  };
  const Case cases[] = {
      {{0, 1}, 0, 0},        {{0, 1}, 1, 1},
      {{1}, 1, 0},            // index 1 is past the end: the last entry
      {{1}, 0, -1},           // the only entry is of another type
      {{1, 0}, 0, -1},        // unsorted: the walk down from 0 finds nothing
      {{1, 0}, 1, -1},        // index 1 holds a smaller type: the walk up misses
      {{0, 0, 1, 1}, 1, 2},   // smaller at 1: walks up to 2
      {{1, 1, 2}, 1, 1},      // equal at 1
      {{0, 2, 2, 1}, 1, -1},  // greater at 1: walks down, finds only 0
      {{}, 0, -1},            // no entries at all
      {{0, 1}, -3, -1},       // a negative category
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "asked " << c.asked << " of " << c.types.size());
    LevelTable t = table(c.types);
    Log::Capture log;
    const LevelTable::Level* found = t.GetLevel(static_cast<Temp>(c.asked));
    if (c.foundAt < 0) {
      EXPECT_EQ(found, nullptr);
      EXPECT_EQ(log.count(LogLevel::Error, "No such categorie"), 1u);
    } else {
      EXPECT_EQ(found, &t._level[static_cast<size_t>(c.foundAt)]);
      EXPECT_TRUE(log.entries().empty());
    }
  }
}

TEST(LevelTableTest, SortingFixesTheUnsortedTable) {
  LevelTable t = table({1, 0});
  auto zero = t._level[1].levelData;
  t.SortByLevelType();
  const LevelTable::Level* found = t.GetLevel(Temp::None);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->levelData, zero);
  EXPECT_EQ(t.GetLevel(Temp::Something), &t._level[1]);
}

}  // namespace
