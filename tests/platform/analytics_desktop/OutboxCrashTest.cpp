// Kills a process that keeps reporting events (SIGKILL, at random moments,
// many times) and checks after every kill that the outbox opens and holds
// every event the process was told was reported, each once. CORN_OUTBOX_KILLS
// (its own, so the record crash test's thousand kills in CI do not apply here)
// sets the number of kills (default 40), CORN_CRASH_SEED the random seed,
// which a failure prints.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "platform/analytics_desktop/EventOutbox.hpp"
#include "platform/prefs/PrefsTestSupport.hpp"
#include "support/WriterProcess.hpp"

namespace {

using namespace Platform::AnalyticsDesktop;
using CornTest::envNumber;

// The writer reports events numbered from `first` on and prints each number
// once the outbox said it was reported.
CornTest::WriterProcess startWriter(const std::string& outbox, int first) {
  return CornTest::WriterProcess({CORN_OUTBOX_WRITER, outbox, std::to_string(first)});
}

}  // namespace

TEST(OutboxCrashTest, AKilledProcessLosesNoEventItReported) {
  const unsigned long kills = envNumber("CORN_OUTBOX_KILLS", 40);
  const unsigned long seed = envNumber("CORN_CRASH_SEED", std::random_device{}());
  SCOPED_TRACE("CORN_CRASH_SEED=" + std::to_string(seed));
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  std::uniform_int_distribution<int> lifetimeUs(0, 40000);

  PrefsTest::TempFolder tmp;
  const std::filesystem::path outbox = tmp / "analytics-outbox.sqlite";
  std::set<int> reported;
  int next = 0;
  for (unsigned long k = 0; k < kills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    {
      CornTest::WriterProcess writer = startWriter(outbox.string(), next);
      ASSERT_TRUE(writer.started());
      // Some runs die before their first event, some in the middle of one.
      if (k % 4 != 0) {
        ASSERT_TRUE(writer.waitForOutput(10000));
      }
      std::this_thread::sleep_for(std::chrono::microseconds(lifetimeUs(random)));
      writer.kill();
      for (int n : writer.printed()) reported.insert(n);
      if (!writer.printed().empty()) next = writer.printed().back() + 1;
    }
    // Numbers the writer had no time to print may be in the outbox too; a
    // later writer starts after the last printed one, so keep them apart.
    next += 1000;

    // As the next run opens it: this also makes the table when the writer
    // died before it had.
    ASSERT_TRUE(EventOutbox::open(outbox, 100000000));
    std::string error;
    auto reader = OutboxReader::open(outbox, error);
    ASSERT_TRUE(reader) << error;
    std::vector<OutboxEvent> events;
    ASSERT_TRUE(reader->next(0, 100000000, events, error)) << error;
    std::set<int> stored;
    std::set<std::string> ids;
    for (const OutboxEvent& e : events) {
      auto params = nlohmann::json::parse(e.params);
      EXPECT_TRUE(stored.insert(params.at("n").get<int>()).second) << "stored twice: " << e.params;
      EXPECT_TRUE(ids.insert(e.id).second);
    }
    for (int n : reported) {
      ASSERT_TRUE(stored.count(n)) << "event " << n << " was reported and is missing";
    }
  }
  EXPECT_GT(reported.size(), kills);
}
