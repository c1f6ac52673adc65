// CollectorSender: the thread that delivers an outbox to the analytics
// collector. DesktopAnalyticsSdk makes one when a collector is set, wakes it
// on every flush, and removes what it reports delivered.
//
// Delivery: the pending events, oldest first, in batches of up to batchSize,
// each batch one HTTP POST of a JSON array:
//   [{"id": "<unique id>", "name": "level_start", "params": {...},
//     "created_ms": 1766578800000}, ...]
// A 2xx answer delivers the batch; anything else (another status, no answer,
// a timeout) is retried after a back-off that doubles from firstBackoff up to
// maxBackoff, and the first failure of a streak writes one line, as does the
// recovery. While the process lives an event is posted again only when its
// batch was not answered with 2xx; after a crash between the answer and the
// removal a later run sends it again, and the id lets the collector drop the
// copy. Redirects are not followed; only http and https are spoken.
//
// On start it sends whatever an earlier run left, without waiting for a flush.
//
// Threads: wake() and deliveredUpTo() are for the main thread and never wait
// on the network. The sender reads the outbox on its own connection and never
// writes it. Its log lines are queued and handed over by takeLogLines(), so
// they are written on the main thread. stop() (and the destructor) let a
// transfer in flight finish within stopGrace and abort it after that.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.hpp"

namespace Platform::AnalyticsDesktop {

struct SenderOptions {
  std::filesystem::path outbox;
  std::string url;   // an http or https URL, checked by the caller
  std::string host;  // what the log lines name; never the whole URL
  size_t batchSize = 100;
  std::chrono::milliseconds firstBackoff{1000};
  std::chrono::milliseconds maxBackoff{60000};
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds requestTimeout{20000};
  // How long stop() lets a transfer in flight finish before aborting it: a
  // batch the collector took but whose answer was cut off would be posted
  // again by the next run.
  std::chrono::milliseconds stopGrace{1000};
};

class CollectorSender {
 public:
  explicit CollectorSender(SenderOptions options);
  ~CollectorSender();
  CollectorSender(const CollectorSender&) = delete;
  CollectorSender& operator=(const CollectorSender&) = delete;

  void wake();
  // Stops the thread and waits for it: no new batch starts, a transfer in
  // flight has stopGrace to finish (and is aborted after it). What it
  // delivered and said stays readable. The destructor stops too.
  void stop();
  // Every event up to this seq was answered with 2xx.
  int64_t deliveredUpTo() const { return delivered_.load(std::memory_order_acquire); }

  struct LogLine {
    LogLevel level;
    std::string text;
  };
  // Moves the queued lines into `out` (appending); cheap when there are none.
  void takeLogLines(std::vector<LogLine>& out);

 private:
  void run();
  void say(LogLevel level, std::string text);
  // Sleeps up to `d`; false when stopping.
  bool pause(std::chrono::milliseconds d);

  SenderOptions options_;
  std::atomic<int64_t> delivered_{0};
  std::atomic<bool> stop_{false};       // abort now, a transfer in flight too
  std::atomic<bool> finishing_{false};  // start nothing new
  bool finished_ = false;               // the thread has left run()
  std::atomic<bool> hasLines_{false};
  std::mutex mutex_;
  std::condition_variable cv_;
  bool wake_ = true;  // leftovers of an earlier run go out at start
  std::vector<LogLine> lines_;
  std::thread thread_;
};

}  // namespace Platform::AnalyticsDesktop
