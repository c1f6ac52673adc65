// The outbox crash test's writer: reports level events through the desktop
// analytics SDK into the outbox of the folder it is given, as fast as it can,
// and prints each event's number on its own line once the report returned.
// The test kills it at random; every number it printed must be in the outbox.
// With a collector URL and a count it reports that many events, flushing
// after each, lets its sender finish and exits cleanly: the two-process test
// runs two of these on one outbox.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/Log.hpp"
#include "platform/analytics_desktop/DesktopAnalyticsSdk.hpp"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: corn-outbox-crash-writer OUTBOX FIRST [URL COUNT]\n");
    return 2;
  }
  using namespace Platform;
  AnalyticsDesktop::AnalyticsOptions options;
  options.outboxFile = argv[1];
  // Every event the test counts stays in the outbox.
  options.capacity = 100000000;
  const int count = argc == 5 ? std::stoi(argv[4]) : -1;
  if (argc == 5) {
    options.collectorUrl = argv[3];
    options.sender.firstBackoff = std::chrono::milliseconds(10);
    options.sender.maxBackoff = std::chrono::milliseconds(80);
    options.sender.batchSize = 7;
  }
  AnalyticsDesktop::DesktopAnalyticsSdk sdk(std::move(options));
  if (!sdk.hasOutbox()) return 1;
  const int first = std::stoi(argv[2]);
  for (int n = first; count < 0 || n < first + count; ++n) {
    EventParams p;
    p.add("n", n).add("level_name", "Level_" + std::to_string(n)).add("level_random", false);
    sdk.reportEvent("level_start", p);
    sdk.sendEventsBuffer();
    std::printf("%d\n", n);
    std::fflush(stdout);
  }
  // A sending run waits (up to 10 s) until its sender has delivered what
  // the outbox holds, so no transfer is cut at exit.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (sdk.sending() && sdk.pendingEvents() > 0 && std::chrono::steady_clock::now() < giveUp) {
    sdk.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return 0;
}
