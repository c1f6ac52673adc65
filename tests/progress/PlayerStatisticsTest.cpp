/*
 * Drives the player record through its static functions and checks each result twice: in memory
 * through the getters, and in the preference store as the JSON text under "PlayerData". The record
 * is process-wide and loads on the first use of a member, so a test that needs particular contents
 * stores the text before it touches the record. Resetting the record makes the next use load again
 * from whatever is stored then, which is how a restart is played within one process. Log lines and
 * raised events are collected along the way to show when a load, a change or a refusal took place.
 */
#include "progress/PlayerStatistics.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/Log.hpp"
#include "platform/prefs/Preferences.hpp"
#include "progress/SaveUtil.hpp"

namespace {

using Platform::LogLevel;
using Platform::Preferences;
using QUOSK::PlayerStats::PlayerStatistics;
using QUOSK::PlayerStats::SaveUtil;
using Data = PlayerStatistics::Data;

// Compared as exact text, so the member order and the lack of spaces must match what the record
// writes.
constexpr const char* kZeroRecord =
    R"({"level":0,"totalStars":0,"money":0,"lastEarned":0,"keys":0})";

// Reads the store directly and so does not itself load the record. The fallback tells a missing
// key, or a value of another type, from any text really stored.
std::string stored() {
  return Preferences::getString("PlayerData", "<absent>");
}

// Parses what was written through, so a change made only in memory would show as a difference from
// the getters.
Data storedRecord() {
  return Platform::fromJsonText<Data>(stored());
}

// Every test is a new process as far as the record goes: an empty in-memory
// store and a record not loaded yet.
class PlayerStatisticsTest : public testing::Test {
 protected:
  void SetUp() override {
    Preferences::deleteAll();
    PlayerStatistics::resetForTests();
  }
  // Keeps a record loaded here from reaching the next test that runs in the same process.
  void TearDown() override { PlayerStatistics::resetForTests(); }

  // Starts "a new process" on the record stored now.
  static void restart() { PlayerStatistics::resetForTests(); }

  Platform::Log::Capture log;
};

TEST_F(PlayerStatisticsTest, AFirstStartCreatesLogsAndSavesAFreshRecord) {
  EXPECT_EQ(PlayerStatistics::Level(), 0);
  EXPECT_EQ(log.count(LogLevel::Info, "NEW GAME STARTED"), 1u);
  EXPECT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(stored(), kZeroRecord);

  // The values do not matter here; the calls only give a second load the chance to log again.
  PlayerStatistics::Money();
  PlayerStatistics::Keys();
  EXPECT_EQ(log.entries().size(), 1u) << "the record loads once";
}

TEST_F(PlayerStatisticsTest, AnyMemberLoadsTheRecordEvenAnEvent) {
  EXPECT_EQ(PlayerStatistics::KeyUpdated().subscriberCount(), 1u) << "the do-nothing subscriber";
  EXPECT_EQ(log.count(LogLevel::Info, "NEW GAME STARTED"), 1u);
  EXPECT_EQ(stored(), kZeroRecord);
  restart();
  EXPECT_EQ(PlayerStatistics::MoneyUpdated().subscriberCount(), 1u);
}

TEST_F(PlayerStatisticsTest, ALaterStartReadsTheRecordAndWritesItBackUnchanged) {
  // Five different values, so two fields swapped on reading would be noticed. The members stand in
  // the order the record writes them, which lets the text be compared whole afterwards.
  const std::string text = R"({"level":7,"totalStars":3,"money":40,"lastEarned":5,"keys":2})";
  Preferences::setString("PlayerData", text);
  EXPECT_EQ(PlayerStatistics::Level(), 7);
  EXPECT_EQ(PlayerStatistics::TotalStars(), 3);
  EXPECT_EQ(PlayerStatistics::Money(), 40);
  EXPECT_EQ(PlayerStatistics::LastEarned(), 5);
  EXPECT_EQ(PlayerStatistics::Keys(), 2);
  EXPECT_TRUE(log.entries().empty());
  EXPECT_EQ(stored(), text);
}

TEST_F(PlayerStatisticsTest, EveryChangeIsWrittenThroughAndSurvivesARestart) {
  for (int i = 0; i < 3; ++i) PlayerStatistics::UpLevel();
  EXPECT_EQ(PlayerStatistics::Level(), 3);
  EXPECT_EQ(storedRecord().level, 3);

  PlayerStatistics::AddStars(5);
  PlayerStatistics::AddStars(-2);
  EXPECT_EQ(storedRecord().totalStars, 3);
  PlayerStatistics::AddMoney(9, {});
  PlayerStatistics::AddKey();
  // Drops the values in memory, so the money and the key checked below can only come from the
  // stored text.
  restart();
  EXPECT_EQ(PlayerStatistics::Level(), 3);
  EXPECT_EQ(PlayerStatistics::TotalStars(), 3);
  EXPECT_EQ(PlayerStatistics::Money(), 9);
  EXPECT_EQ(PlayerStatistics::Keys(), 1);
  PlayerStatistics::ResetStars();
  EXPECT_EQ(PlayerStatistics::TotalStars(), 0);
  EXPECT_EQ(storedRecord().totalStars, 0);
}

TEST_F(PlayerStatisticsTest, KeysStayWithinZeroToThree) {
  std::vector<int> raised;
  // Subscribing is already a use of the record: it loads here and logs the new game, which is why
  // the log is cleared next.
  PlayerStatistics::KeyUpdated().subscribe([&](int keys) { raised.push_back(keys); });
  log.clear();
  PlayerStatistics::AddKey();
  PlayerStatistics::AddKey();
  raised.clear();
  log.clear();

  PlayerStatistics::AddKey();  // from 2
  EXPECT_EQ(PlayerStatistics::Keys(), 3);
  EXPECT_EQ(storedRecord().keys, 3);
  // The event carries the new number of keys, not the change.
  EXPECT_EQ(raised, std::vector<int>{3});
  EXPECT_EQ(log.count(LogLevel::Info, "key++ = 3"), 1u);

  PlayerStatistics::AddKey();  // from 3: nothing at all
  EXPECT_EQ(PlayerStatistics::Keys(), 3);
  EXPECT_EQ(raised, std::vector<int>{3});
  EXPECT_EQ(log.entries().size(), 1u);

  raised.clear();
  // Each removal that succeeds raises the count left. The fourth call finds no key, returns false
  // and raises nothing, so the list stays at three entries.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(PlayerStatistics::RemoveKey());
  EXPECT_EQ(raised, (std::vector<int>{2, 1, 0}));
  EXPECT_FALSE(PlayerStatistics::RemoveKey());
  EXPECT_EQ(PlayerStatistics::Keys(), 0);
  EXPECT_EQ(raised.size(), 3u);
  EXPECT_EQ(storedRecord().keys, 0);
}

TEST_F(PlayerStatisticsTest, MoneyIsAddedRememberedAndNeverLeftNegative) {
  std::vector<std::pair<int, Platform::Vector3>> raised;
  PlayerStatistics::MoneyUpdated().subscribe(
      [&](int amount, Platform::Vector3 pos) { raised.emplace_back(amount, pos); });

  PlayerStatistics::AddMoney(30, {1, 2, 3});
  PlayerStatistics::AddMoney(20, {4, 5, 6});
  EXPECT_EQ(PlayerStatistics::Money(), 50);
  EXPECT_EQ(PlayerStatistics::LastEarned(), 20);
  EXPECT_EQ(storedRecord().lastEarned, 20);
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[1].first, 20);
  EXPECT_EQ(raised[1].second, Platform::Vector3(4, 5, 6));

  PlayerStatistics::RemoveMoney(20);
  EXPECT_EQ(PlayerStatistics::Money(), 30);
  // Takes 50 from 30: the balance stops at 0, yet the event reports the -50 asked for, not the -30
  // really taken.
  PlayerStatistics::RemoveMoney(50);
  EXPECT_EQ(PlayerStatistics::Money(), 0);
  EXPECT_EQ(storedRecord().money, 0);
  EXPECT_EQ(raised.back().first, -50);
  EXPECT_EQ(raised.back().second, Platform::Vector3(0));
  EXPECT_EQ(PlayerStatistics::LastEarned(), 20) << "removing is not earning";

  // No sign checks: a negative amount added reduces money.
  PlayerStatistics::AddMoney(10, {});
  PlayerStatistics::AddMoney(-4, {});
  EXPECT_EQ(PlayerStatistics::Money(), 6);
  EXPECT_EQ(PlayerStatistics::LastEarned(), -4);
}

TEST_F(PlayerStatisticsTest, CountersSaturateInsteadOfWrapping) {
  Preferences::setString(
      "PlayerData",
      R"({"level":2147483647,"totalStars":2147483647,"money":2147483647,"lastEarned":0,"keys":0})");
  PlayerStatistics::UpLevel();
  PlayerStatistics::AddStars(1);
  PlayerStatistics::AddMoney(1, {});
  EXPECT_EQ(PlayerStatistics::Level(), INT_MAX);
  EXPECT_EQ(PlayerStatistics::TotalStars(), INT_MAX);
  EXPECT_EQ(PlayerStatistics::Money(), INT_MAX);

  int raised = 0;
  PlayerStatistics::MoneyUpdated().subscribe(
      [&](int amount, Platform::Vector3) { raised = amount; });
  // The negation of INT_MIN does not fit an int, so the amount raised is INT_MAX; adding that to a
  // balance of INT_MAX leaves it there.
  PlayerStatistics::RemoveMoney(INT_MIN);
  EXPECT_EQ(raised, INT_MAX);
  EXPECT_EQ(PlayerStatistics::Money(), INT_MAX);
  // Two calls are needed to reach the lower bound: INT_MAX + INT_MIN is -1, and only the second
  // sum falls below the range and is held at INT_MIN.
  PlayerStatistics::AddStars(INT_MIN);
  PlayerStatistics::AddStars(INT_MIN);
  EXPECT_EQ(PlayerStatistics::TotalStars(), INT_MIN);
}

struct StoredCase {
  const char* name;
  std::string text;
  Data expected;
  bool keptAside;  // warned about, and the text kept under "PlayerData.bad"
};

TEST_F(PlayerStatisticsTest, ADamagedRecordLoadsWhatItCanAndKeepsTheText) {
  // Missing and unknown members do not count as damage. A member of the wrong type or outside int
  // costs only itself: 2147483648 is one above INT_MAX and reads as 0, while the keys beside it
  // still read 2. Text that is not a JSON object gives a zero record.
  const StoredCase cases[] = {
      {"older build", R"({"level":4,"money":9})", {4, 0, 9, 0, 0}, false},
      {"newer build",
       R"({"gems":1,"level":4,"totalStars":1,"money":2,"lastEarned":3,"keys":1})",
       {4, 1, 2, 3, 1},
       false},
      {"empty object", "{}", {}, false},
      {"mistyped",
       R"({"level":"4","totalStars":true,"money":7,"lastEarned":null,"keys":1.0})",
       {0, 0, 7, 0, 0},
       true},
      {"out of range",
       R"({"level":2147483648,"money":-2147483649,"keys":2})",
       {0, 0, 0, 0, 2},
       true},
      {"not JSON", R"({"level":4,"money":)", {}, true},
      {"not an object", "[4,0,0,0,0]", {}, true},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Also removes a "PlayerData.bad" left by an earlier case, so the cases do not depend on their
    // order.
    Preferences::deleteAll();
    Preferences::setString("PlayerData", c.text);
    restart();
    log.clear();

    // This first use loads and rewrites the record, so it has to come before the stored text is
    // checked.
    EXPECT_EQ(PlayerStatistics::Level(), c.expected.level);
    EXPECT_EQ(storedRecord(), c.expected) << "the record is rewritten at once";
    EXPECT_EQ(log.count(LogLevel::Info, "NEW GAME STARTED"), 0u);
    if (c.keptAside) {
      ASSERT_EQ(log.entries().size(), 1u);
      EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
      EXPECT_NE(log.entries()[0].text.find("\"PlayerData\""), std::string::npos);
      EXPECT_EQ(Preferences::getString("PlayerData.bad"), c.text);
    } else {
      EXPECT_TRUE(log.entries().empty()) << log.entries()[0].text;
      EXPECT_FALSE(Preferences::hasKey("PlayerData.bad"));
    }
  }
}

TEST_F(PlayerStatisticsTest, NoStoredTextIsANewPlayer) {
  for (bool asInteger : {false, true}) {
    Preferences::deleteAll();
    if (asInteger) {
      Preferences::setInt("PlayerData", 12);  // another type reads as absent
    } else {
      Preferences::setString("PlayerData", "");
    }
    restart();
    log.clear();
    EXPECT_EQ(PlayerStatistics::Level(), 0);
    EXPECT_EQ(log.count(LogLevel::Info, "NEW GAME STARTED"), 1u);
    // In the integer pass this also shows that the number was replaced by text, since stored()
    // would otherwise return its fallback.
    EXPECT_EQ(stored(), kZeroRecord);
  }
}

// Runs without the fixture, so it empties the shared store itself, before and after.
TEST(SaveUtil, AnAbsentRecordIsStoredAsTheEmptyStringAndReadsAbsent) {
  Preferences::deleteAll();
  SaveUtil::SetObjectValue("rec", Data{1, 2, 3, 4, 5});
  EXPECT_EQ(Preferences::getString("rec"),
            R"({"level":1,"totalStars":2,"money":3,"lastEarned":4,"keys":5})");
  EXPECT_EQ(SaveUtil::GetObjectValue<Data>("rec"), (Data{1, 2, 3, 4, 5}));

  SaveUtil::SetObjectValue("rec", std::optional<Data>());
  EXPECT_TRUE(Preferences::hasKey("rec"));
  EXPECT_EQ(Preferences::getString("rec", "x"), "");
  EXPECT_EQ(SaveUtil::GetObjectValue<Data>("rec"), std::nullopt);
  EXPECT_EQ(SaveUtil::GetObjectValue<Data>("never written"), std::nullopt);
  Preferences::deleteAll();
}

}  // namespace
