// An analytics SDK that records every call, each with the number of log lines
// written before it, so a test sees the order of log line, report and flush.
#pragma once

#include <string>
#include <vector>

#include "platform/Log.hpp"
#include "platform/analytics/AnalyticsSdk.hpp"

namespace AnalyticsTest {

struct Call {
  std::string what;  // "report" or "flush"
  std::string name;
  Platform::EventParams params;
  size_t logLinesBefore = 0;
};

class RecordingSdk : public Platform::AnalyticsSdk {
 public:
  explicit RecordingSdk(const Platform::Log::Capture& log) : log_(log) { setCurrent(this); }
  ~RecordingSdk() override { setCurrent(nullptr); }

  void reportEvent(std::string_view name, const Platform::EventParams& params) override {
    calls.push_back({"report", std::string(name), params, log_.entries().size()});
  }
  void sendEventsBuffer() override { calls.push_back({"flush", {}, {}, log_.entries().size()}); }

  std::vector<Call> calls;

 private:
  const Platform::Log::Capture& log_;
};

}  // namespace AnalyticsTest
