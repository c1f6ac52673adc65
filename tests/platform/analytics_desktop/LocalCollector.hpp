// A collector on 127.0.0.1 for the analytics tests: it takes POSTed batches
// at /collect, keeps every event it accepted, and answers with the statuses
// the test queues (200 once they run out).
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/AnalyticsSdk.hpp"

namespace AnalyticsDesktopTest {

class LocalCollector {
 public:
  // On a free port, or on `port` (for a collector that comes up late).
  explicit LocalCollector(int port = 0) {
    server_.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      ++posts_;
      int status = 200;
      if (!answers_.empty()) {
        status = answers_.front();
        answers_.pop_front();
      }
      res.status = status;
      if (status / 100 == 2) {
        for (auto& e : nlohmann::ordered_json::parse(req.body)) accepted_.push_back(e);
      }
    });
    if (port == 0) {
      port_ = server_.bind_to_any_port("127.0.0.1");
    } else if (server_.bind_to_port("127.0.0.1", port)) {
      port_ = port;
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalCollector() {
    server_.stop();
    thread_.join();
  }

  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }

  void queueAnswers(std::initializer_list<int> statuses) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.insert(answers_.end(), statuses);
  }
  std::vector<nlohmann::ordered_json> accepted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return accepted_;
  }
  size_t acceptedCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return accepted_.size();
  }
  int posts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return posts_;
  }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::deque<int> answers_;
  std::vector<nlohmann::ordered_json> accepted_;
  int posts_ = 0;
};

// Runs the main thread's side (`pump`) until `done` holds; false after 20 s,
// which only a broken sender takes.
inline bool pumpUntil(Platform::AnalyticsSdk& sdk, const std::function<bool()>& done) {
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    sdk.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  sdk.pump();
  return true;
}

}  // namespace AnalyticsDesktopTest
