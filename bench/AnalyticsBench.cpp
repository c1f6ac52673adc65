// Analytics on the game's thread, with the desktop SDK behind it:
//  - one level event as the level controller raises it (LvlEvents, the
//    "SendEvent: " line, the outbox insert, the flush that wakes the sender),
//    while the collector takes the connection and never answers, so the
//    sender sits in a request for the whole run; the outbox in a temporary
//    folder fills past its cap as a long offline spell would, so the drops of
//    the oldest events are in the figure. A level event allocates (its map,
//    its JSON); the counter is reported, not required to be zero: it comes
//    twice a level, not every frame.
//  - a frame of a scene with analytics wired in and nothing to send: the SDK
//    pump's turn must cost nothing and allocate nothing.
#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "AllocationCounter.hpp"
#include "analytics/AddAnalytics.hpp"
#include "level/LevelController.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/analytics/LaunchLinksSocialSdk.hpp"
#include "platform/analytics_desktop/DesktopAnalyticsSdk.hpp"

namespace {

using namespace Platform;
using Corn::LevelSystem::LevelController;

// A collector that accepts connections (the kernel does, from the backlog)
// and never reads or answers a request.
class SilentCollector {
 public:
  SilentCollector() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 16);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~SilentCollector() { ::close(fd_); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

std::filesystem::path benchFolder(const char* name) {
  auto folder = std::filesystem::temp_directory_path() /
                (std::string("corn-bench-") + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  return folder;
}

void BM_LevelEventWithACollectorThatNeverAnswers(benchmark::State& state) {
  auto folder = benchFolder("analytics");
  SilentCollector collector;
  size_t lines = 0;
  Log::Sink previous = Log::setSink([&](LogLevel, std::string_view) { ++lines; });
  {
    AnalyticsDesktop::AnalyticsOptions options;
    options.outboxFile = folder / AnalyticsDesktop::kOutboxFileName;
    options.collectorUrl = collector.url();
    options.capacity = 2000;
    AnalyticsDesktop::DesktopAnalyticsSdk sdk(std::move(options));
    AnalyticsSdk::setCurrent(&sdk);
    {
      Scene scene;
      Game::addAnalytics(scene);
      int level = 0;
      Bench::AllocationScope allocs(state);
      for (auto _ : state) {
        // Starts and finishes alternate, as levels do.
        if (level % 2 == 0) {
          LevelController::LevelStarted.raise(level / 2);
        } else {
          LevelController::LevelFinished.raise(true, 1, level / 2);
        }
        ++level;
      }
      state.counters["allocs"] = allocs.perIteration();
      state.counters["pending"] = static_cast<double>(sdk.pendingEvents());
    }
    AnalyticsSdk::setCurrent(nullptr);
  }
  Log::setSink(std::move(previous));
  benchmark::DoNotOptimize(lines);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LevelEventWithACollectorThatNeverAnswers);

void BM_FrameWithAnalyticsAndNothingToSend(benchmark::State& state) {
  auto folder = benchFolder("analytics-idle");
  Log::Sink previous = Log::setSink([](LogLevel, std::string_view) {});
  {
    AnalyticsDesktop::AnalyticsOptions options;
    options.outboxFile = folder / AnalyticsDesktop::kOutboxFileName;
    AnalyticsDesktop::DesktopAnalyticsSdk sdk(std::move(options));
    Platform::LaunchLinksSocialSdk social("https://apps.example.com/corn", "");
    AnalyticsSdk::setCurrent(&sdk);
    SocialSdk::setCurrent(&social);
    {
      Scene scene;
      Game::addAnalytics(scene);
      for (int i = 0; i < 3; ++i) scene.tick(0.02f);  // start-up answered
      Bench::AllocationScope allocs(state);
      for (auto _ : state) scene.tick(0.02f);
      allocs.finish("a frame with analytics wired in and nothing to send");
    }
    SocialSdk::setCurrent(nullptr);
    AnalyticsSdk::setCurrent(nullptr);
  }
  Log::setSink(std::move(previous));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FrameWithAnalyticsAndNothingToSend);

}  // namespace
