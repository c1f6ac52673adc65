// The outbox crash test's writer: reports level events through the desktop
// analytics SDK into the outbox of the folder it is given, as fast as it can,
// and prints each event's number on its own line once the report returned.
// The test kills it at random; every number it printed must be in the outbox.
#include <cstdio>
#include <string>

#include "platform/Log.hpp"
#include "platform/analytics_desktop/DesktopAnalyticsSdk.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: corn-outbox-crash-writer OUTBOX FIRST\n");
    return 2;
  }
  using namespace Platform;
  AnalyticsDesktop::AnalyticsOptions options;
  options.outboxFile = argv[1];
  // Every event the test counts stays in the outbox.
  options.capacity = 100000000;
  AnalyticsDesktop::DesktopAnalyticsSdk sdk(std::move(options));
  if (!sdk.hasOutbox()) return 1;
  for (int n = std::stoi(argv[2]);; ++n) {
    EventParams p;
    p.add("n", n).add("level_name", "Level_" + std::to_string(n)).add("level_random", false);
    sdk.reportEvent("level_start", p);
    sdk.sendEventsBuffer();
    std::printf("%d\n", n);
    std::fflush(stdout);
  }
}
