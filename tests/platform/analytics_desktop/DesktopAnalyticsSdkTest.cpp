#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "LocalCollector.hpp"
#include "platform/Log.hpp"
#include "platform/analytics_desktop/DesktopAnalyticsSdk.hpp"
#include "platform/prefs/PrefsTestSupport.hpp"

extern char** environ;

using namespace Platform;
using namespace Platform::AnalyticsDesktop;
using AnalyticsDesktopTest::LocalCollector;
using AnalyticsDesktopTest::pumpUntil;

namespace {

AnalyticsOptions optionsFor(const PrefsTest::TempFolder& folder, std::string url) {
  AnalyticsOptions o;
  o.outboxFile = folder / "analytics-outbox.sqlite";
  o.collectorUrl = std::move(url);
  o.sender.firstBackoff = std::chrono::milliseconds(10);
  o.sender.maxBackoff = std::chrono::milliseconds(80);
  o.sender.batchSize = 40;
  return o;
}

void report(DesktopAnalyticsSdk& sdk, int n) {
  sdk.reportEvent("level_finish", EventParams()
                                      .add("level_number", n)
                                      .add("level_name", "Level_" + std::to_string(n))
                                      .add("level_random", false));
  sdk.sendEventsBuffer();
}

// The numbers of the accepted events, in the order they arrived.
std::vector<int> numbers(const std::vector<nlohmann::ordered_json>& events) {
  std::vector<int> out;
  for (const auto& e : events) out.push_back(e["params"]["level_number"].get<int>());
  return out;
}

std::vector<int> range(int from, int to) {
  std::vector<int> out;
  for (int i = from; i < to; ++i) out.push_back(i);
  return out;
}

// A port on which nothing listens (as far as this machine goes, for now).
int freePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

}  // namespace

TEST(DesktopAnalyticsSdk, EventsReachTheCollectorInOrderWithTheirIdsAndLeaveTheOutbox) {
  PrefsTest::TempFolder folder;
  LocalCollector collector;
  DesktopAnalyticsSdk sdk(optionsFor(folder, collector.url()));
  ASSERT_TRUE(sdk.sending());
  for (int n = 0; n < 100; ++n) report(sdk, n);
  // Taken by the collector, then removed once its answer is back.
  ASSERT_TRUE(
      pumpUntil(sdk, [&] { return collector.acceptedCount() >= 100 && sdk.pendingEvents() == 0; }));

  auto events = collector.accepted();
  EXPECT_EQ(numbers(events), range(0, 100));
  std::set<std::string> ids;
  for (const auto& e : events) {
    EXPECT_EQ(e["name"], "level_finish");
    EXPECT_EQ(e["params"].dump(), R"({"level_number":)" + e["params"]["level_number"].dump() +
                                      R"(,"level_name":"Level_)" +
                                      e["params"]["level_number"].dump() +
                                      R"(","level_random":false})");
    EXPECT_GT(e["created_ms"].get<int64_t>(), 1600000000000);
    EXPECT_EQ(e["id"].get<std::string>().size(), 36u);
    ids.insert(e["id"].get<std::string>());
  }
  EXPECT_EQ(ids.size(), 100u);
}

TEST(DesktopAnalyticsSdk, ACollectorThatIsDownAtFirstGetsEveryEventOnceWhenItComesUp) {
  PrefsTest::TempFolder folder;
  const int port = freePort();
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/collect";
  Log::Capture log;
  std::optional<LocalCollector> collector;  // outlives the sender's connection
  DesktopAnalyticsSdk sdk(optionsFor(folder, url));
  for (int n = 0; n < 5; ++n) report(sdk, n);
  ASSERT_TRUE(pumpUntil(sdk, [&] { return log.countContaining("unreachable") > 0; }));
  for (int n = 5; n < 8; ++n) report(sdk, n);
  EXPECT_EQ(sdk.pendingEvents(), 8u);

  collector.emplace(port);
  ASSERT_EQ(collector->port(), port);
  ASSERT_TRUE(pumpUntil(sdk, [&] { return collector->acceptedCount() >= 8; }));
  // A few more rounds of the sender's loop: nothing goes out a second time.
  report(sdk, 8);
  ASSERT_TRUE(
      pumpUntil(sdk, [&] { return collector->acceptedCount() >= 9 && sdk.pendingEvents() == 0; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  sdk.pump();
  EXPECT_EQ(numbers(collector->accepted()), range(0, 9));
  // One line when the streak of failures began, one when it ended.
  EXPECT_EQ(log.countContaining("unreachable"), 1u);
  EXPECT_EQ(log.countContaining("takes events again"), 1u);
}

TEST(DesktopAnalyticsSdk, ABatchAnsweredWithAnErrorIsPostedAgainUntilItIsTaken) {
  PrefsTest::TempFolder folder;
  LocalCollector collector;
  collector.queueAnswers({500, 503});
  Log::Capture log;
  DesktopAnalyticsSdk sdk(optionsFor(folder, collector.url()));
  for (int n = 0; n < 3; ++n) report(sdk, n);
  ASSERT_TRUE(
      pumpUntil(sdk, [&] { return collector.acceptedCount() >= 3 && sdk.pendingEvents() == 0; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(numbers(collector.accepted()), range(0, 3));
  EXPECT_GE(collector.posts(), 3);
  EXPECT_EQ(log.countContaining("answered HTTP 500"), 1u);
}

TEST(DesktopAnalyticsSdk, WhatAnEarlierRunLeftIsSentAtStart) {
  PrefsTest::TempFolder folder;
  {
    DesktopAnalyticsSdk offline(optionsFor(folder, ""));
    EXPECT_FALSE(offline.sending());
    for (int n = 0; n < 4; ++n) report(offline, n);
    EXPECT_EQ(offline.pendingEvents(), 4u);
  }
  LocalCollector collector;
  DesktopAnalyticsSdk sdk(optionsFor(folder, collector.url()));
  ASSERT_TRUE(pumpUntil(sdk, [&] { return collector.acceptedCount() >= 4; }));
  EXPECT_EQ(numbers(collector.accepted()), range(0, 4));
}

TEST(DesktopAnalyticsSdk, TheLogNamesTheCollectorsHostAndNeverItsAddress) {
  PrefsTest::TempFolder folder;
  LocalCollector collector;
  const std::string url =
      "http://player:s3cret@127.0.0.1:" + std::to_string(collector.port()) + "/collect?key=K3Y";
  Log::Capture log;
  {
    DesktopAnalyticsSdk sdk(optionsFor(folder, url));
    report(sdk, 1);
    ASSERT_TRUE(pumpUntil(sdk, [&] { return collector.acceptedCount() >= 1; }));
  }
  EXPECT_TRUE(log.contains(LogLevel::Info, "analytics: sending events to 127.0.0.1"));
  for (const auto& e : log.entries()) {
    EXPECT_EQ(e.text.find("s3cret"), std::string::npos) << e.text;
    EXPECT_EQ(e.text.find("K3Y"), std::string::npos) << e.text;
    EXPECT_EQ(e.text.find("/collect"), std::string::npos) << e.text;
  }
}

TEST(DesktopAnalyticsSdk, OnlyHttpAndHttpsCollectorsAreUsedAndEventsStayOtherwise) {
  const char* refused[] = {"ftp://127.0.0.1/collect?key=K3Y", "file:///tmp/K3Y", "http:///K3Y",
                           "not a url K3Y", "127.0.0.1:8080/K3Y"};
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    PrefsTest::TempFolder folder;
    Log::Capture log;
    DesktopAnalyticsSdk sdk(optionsFor(folder, url));
    EXPECT_FALSE(sdk.sending());
    report(sdk, 1);
    EXPECT_EQ(sdk.pendingEvents(), 1u);
    ASSERT_EQ(log.count(LogLevel::Error,
                        "analytics: the collector address is not an http or https URL with a "
                        "host; events stay in the outbox"),
              1u);
    for (const auto& e : log.entries()) EXPECT_EQ(e.text.find("K3Y"), std::string::npos);
  }
  EXPECT_EQ(collectorHost("HTTPS://Example.com:8443/x"), "Example.com");
}

TEST(DesktopAnalyticsSdk, ACleanEndRemovesWhatTheCollectorTookAndKeepsTheSendersLastLines) {
  PrefsTest::TempFolder folder;
  LocalCollector collector;
  collector.queueAnswers({500});
  Log::Capture log;
  {
    DesktopAnalyticsSdk sdk(optionsFor(folder, collector.url()));
    for (int n = 0; n < 5; ++n) {
      sdk.reportEvent("level_finish", EventParams().add("level_number", n));
    }
    sdk.sendEventsBuffer();
    // Delivered, but never pumped: only the end can remove them, and the line
    // on the recovery after the first answer's 500 is still in the sender's
    // queue.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (collector.acceptedCount() < 5 && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(collector.acceptedCount(), 5u);
    // The answer is back a moment after the collector took the batch.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_EQ(log.countContaining("takes events again"), 1u);
  DesktopAnalyticsSdk offline(optionsFor(folder, ""));
  EXPECT_EQ(offline.pendingEvents(), 0u);
}

// Two runs on one data folder, each reporting its own events at the same
// time: the collector sees every event exactly once.
TEST(DesktopAnalyticsSdk, TwoProcessesOnOneOutboxPostEachEventOnce) {
  PrefsTest::TempFolder folder;
  LocalCollector collector;
  const std::string outbox = (folder / "analytics-outbox.sqlite").string();
  const std::string url = collector.url();
  const int count = 300;
  pid_t pids[2];
  for (int i = 0; i < 2; ++i) {
    const std::string first = std::to_string(i * count), n = std::to_string(count);
    std::vector<char*> argv = {
        const_cast<char*>(CORN_OUTBOX_WRITER), const_cast<char*>(outbox.c_str()),
        const_cast<char*>(first.c_str()),      const_cast<char*>(url.c_str()),
        const_cast<char*>(n.c_str()),          nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ASSERT_EQ(posix_spawn(&pids[i], CORN_OUTBOX_WRITER, &actions, nullptr, argv.data(), environ),
              0);
    posix_spawn_file_actions_destroy(&actions);
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // Whatever the last one left goes out with the next run.
  {
    DesktopAnalyticsSdk sdk(optionsFor(folder, url));
    ASSERT_TRUE(pumpUntil(sdk, [&] { return collector.acceptedCount() >= 2 * count; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::map<int, int> seen;
  for (const auto& e : collector.accepted()) ++seen[e["params"]["n"].get<int>()];
  EXPECT_EQ(seen.size(), size_t{2 * count});
  int twice = 0;
  for (const auto& [n, times] : seen) twice += times > 1 ? 1 : 0;
  EXPECT_EQ(twice, 0) << "of " << collector.acceptedCount() << " posted";
}

TEST(DesktopAnalyticsSdk, WithoutAnOutboxEventsAreDroppedQuietly) {
  Log::Capture log;
  DesktopAnalyticsSdk sdk(AnalyticsOptions{});
  report(sdk, 1);
  EXPECT_FALSE(sdk.hasOutbox());
  EXPECT_TRUE(log.entries().empty());
}
