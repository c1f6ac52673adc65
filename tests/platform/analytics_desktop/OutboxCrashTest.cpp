// Kills a process that keeps reporting events (SIGKILL, at random moments,
// many times) and checks after every kill that the outbox opens and holds
// every event the process was told was reported, each once. CORN_OUTBOX_KILLS
// (its own, so the record crash test's thousand kills in CI do not apply here)
// sets the number of kills (default 40), CORN_CRASH_SEED the random seed,
// which a failure prints.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

extern char** environ;

namespace {

using namespace Platform::AnalyticsDesktop;

unsigned long envNumber(const char* name, unsigned long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoul(v, nullptr, 10) : fallback;
}

// The writer process and the numbers it printed as reported.
class Writer {
 public:
  Writer(const std::string& outbox, int first) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string path = CORN_OUTBOX_WRITER;
    std::string start = std::to_string(first);
    char* argv[] = {path.data(), const_cast<char*>(outbox.c_str()), start.data(), nullptr};
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~Writer() {
    kill();
    if (out_ >= 0) ::close(out_);
  }
  bool started() const { return pid_ > 0; }

  bool waitForOutput(int timeoutMs) {
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    drain();
    return true;
  }

  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    drain();
  }

  const std::vector<int>& reported() const { return reported_; }

 private:
  void drain() {
    char buffer[4096];
    int flags = ::fcntl(out_, F_GETFL);
    ::fcntl(out_, F_SETFL, flags | O_NONBLOCK);
    ssize_t n;
    while ((n = ::read(out_, buffer, sizeof buffer)) > 0) {
      for (ssize_t i = 0; i < n; ++i) {
        if (buffer[i] == '\n') {
          reported_.push_back(std::stoi(partial_));
          partial_.clear();
        } else {
          partial_ += buffer[i];
        }
      }
    }
    ::fcntl(out_, F_SETFL, flags);
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::vector<int> reported_;
  std::string partial_;  // a line cut by the kill is not a report
};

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
      Writer writer(outbox.string(), next);
      ASSERT_TRUE(writer.started());
      // Some runs die before their first event, some in the middle of one.
      if (k % 4 != 0) {
        ASSERT_TRUE(writer.waitForOutput(10000));
      }
      std::this_thread::sleep_for(std::chrono::microseconds(lifetimeUs(random)));
      writer.kill();
      for (int n : writer.reported()) reported.insert(n);
      if (!writer.reported().empty()) next = writer.reported().back() + 1;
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
