// Kills a writer process (SIGKILL) at random moments while it keeps saving the
// player record, and checks after every kill that the store opens cleanly and
// holds a record that was really written, no older than the last one the
// writer reported saved. A second test starts every writer on a damaged store
// and kills it while it keeps the damaged file aside and saves what survived:
// the next run must never start a new game. CORN_CRASH_KILLS sets the number
// of kills of the first test (default 30; the second makes a quarter as many)
// and CORN_CRASH_SEED the random seed, which a failure prints.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "CrashWriterLauncher.hpp"
#include "platform/Log.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/prefs/PrefsTestSupport.hpp"
#include "progress/PlayerStatistics.hpp"
#include "support/WriterProcess.hpp"

namespace {

using CornTest::envNumber;
using Platform::PreferenceStore;
using Data = QUOSK::PlayerStats::PlayerStatistics::Data;

// What the writer holds after `level` steps from a new record.
Data expectedAt(int level) {
  return Data{level, level, 2 * level, level > 0 ? 2 : 0, 0};
}

// The writer saves the record over and over and prints each level it saved.
CornTest::WriterProcess startWriter(const std::string& folder) {
  return CornTest::WriterProcess({CORN_CRASH_WRITER_LAUNCHER CORN_CRASH_WRITER, folder});
}

// The last level the writer reported saved, or -1.
int lastSaved(const CornTest::WriterProcess& writer) {
  return writer.printed().empty() ? -1 : writer.printed().back();
}

TEST(CrashTest, AKilledWriterLeavesARecordItReallyWrote) {
  const unsigned long kills = envNumber("CORN_CRASH_KILLS", 30);
  const unsigned long seed = envNumber("CORN_CRASH_SEED", std::random_device{}());
  SCOPED_TRACE("CORN_CRASH_SEED=" + std::to_string(seed));
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));

  PrefsTest::TempFolder tmp;
  const std::string folder = tmp.path().string();
  int durable = 0;  // the level every later store must hold at least
  for (unsigned long round = 0; round < kills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round + 1));
    CornTest::WriterProcess writer = startWriter(folder);
    ASSERT_TRUE(writer.started());
    // Half the kills come at any moment from the start (opening, loading, the
    // first saves), half while the writer is well into saving.
    if (round % 2 == 1) {
      ASSERT_TRUE(writer.waitForOutput(20000)) << "the writer never saved";
    }
    std::uniform_int_distribution<int> delayUs(0, round % 2 ? 3000 : 15000);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    int status = writer.kill();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended on its own, status " << status;

    Platform::Log::Capture log;
    PreferenceStore store;
    ASSERT_EQ(store.open(tmp.path()), PreferenceStore::Mode::Owner);
    EXPECT_TRUE(log.entries().empty()) << log.entries()[0].text;
    int level = store.getInt("crash.level", 0);
    Platform::JsonReadReport report;
    Data record = Platform::fromJsonText<Data>(
        store.getString("PlayerData",
                        R"({"level":0,"totalStars":0,"money":0,"lastEarned":0,"keys":0})"),
        &report);
    EXPECT_FALSE(report.damaged()) << report.describe();
    EXPECT_TRUE(report.missing.empty());
    ASSERT_EQ(record, expectedAt(level)) << "a record that was never written, at level " << level;
    EXPECT_EQ(store.getString("crash.padding").size(), static_cast<size_t>(level % 300));

    int saved = std::max(durable, lastSaved(writer));
    // Saved and reported means durable; at most the one save after the last
    // report can have landed too.
    ASSERT_GE(level, saved);
    ASSERT_LE(level, saved + 1);
    durable = level;
    for (const auto& e : std::filesystem::directory_iterator(tmp.path())) {
      EXPECT_FALSE(e.path().filename().string().starts_with(PreferenceStore::kTempPrefix))
          << "the owner removes a stray temporary file";
    }
  }
  EXPECT_GT(durable, 0) << "no kill came after a save";
}

TEST(CrashTest, AWriterKilledWhileKeepingADamagedStoreAsideNeverLosesTheRecord) {
  const unsigned long kills = std::max(1ul, envNumber("CORN_CRASH_KILLS", 30) / 4);
  const unsigned long seed = envNumber("CORN_CRASH_SEED", std::random_device{}());
  SCOPED_TRACE("CORN_CRASH_SEED=" + std::to_string(seed));
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));

  PrefsTest::TempFolder tmp;
  for (unsigned long round = 0; round < kills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round + 1));
    // A store the writer must keep aside (a value of no type it keeps) with a
    // record at a level of its own.
    const int level = static_cast<int>(round) * 10 + 5;
    for (const auto& e : std::filesystem::directory_iterator(tmp.path())) {
      std::filesystem::remove_all(e.path());
    }
    Data record = expectedAt(level);
    nlohmann::json damaged = {{"PlayerData", Platform::toJsonText(record)},
                              {"crash.level", level},
                              {"crash.padding", std::string(static_cast<size_t>(level % 300), 'x')},
                              {"unreadable", 1.5}};
    PrefsTest::writeFile(tmp / PreferenceStore::kFileName, damaged.dump());

    CornTest::WriterProcess writer = startWriter(tmp.path().string());
    ASSERT_TRUE(writer.started());
    std::uniform_int_distribution<int> delayUs(0, 8000);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    writer.kill();

    Platform::Log::Capture log;  // the damaged file may still be in place: that is fine
    PreferenceStore store;
    ASSERT_EQ(store.open(tmp.path()), PreferenceStore::Mode::Owner);
    int now = store.getInt("crash.level", -1);
    ASSERT_GE(now, level) << "the record was lost: a new game";
    Platform::JsonReadReport report;
    Data read = Platform::fromJsonText<Data>(store.getString("PlayerData"), &report);
    EXPECT_FALSE(report.damaged()) << report.describe();
    ASSERT_EQ(read, expectedAt(now));
  }
}

}  // namespace
