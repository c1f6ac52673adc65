// DesktopAnalyticsSdk: the analytics SDK of a desktop run. Every reported
// event is stored at once in the outbox (EventOutbox) in the data folder; a
// flush wakes the collector sender (CollectorSender), which posts what is
// pending. main() makes one and installs it as AnalyticsSdk::current().
//
// Collector: an http or https URL (--analytics-url). Without one, or with one
// that is refused (another scheme, no host, not a URL), events stay in the
// outbox for a later run that has one. The log names the collector's host
// only: the URL may carry a key in its path, query or user part.
//
// On the main thread, report and flush only store and signal: nothing here
// waits on the network or on the sender. Events the sender reports delivered
// are removed from the outbox on the next report, flush or pump.
//
// One sender per outbox across processes (OutboxLock): a run that finds
// another sending stores its events and tries again at each flush. On
// destruction the sender is stopped before delivered rows are removed, so a
// clean exit leaves no row the collector took.
//
// Without an outbox (no data folder, or one that failed to open) events are
// dropped; the failure was logged once when it happened.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsSdk.hpp"
#include "platform/analytics_desktop/CollectorSender.hpp"
#include "platform/analytics_desktop/EventOutbox.hpp"
#include "platform/analytics_desktop/OutboxLock.hpp"

namespace Platform::AnalyticsDesktop {

struct AnalyticsOptions {
  std::filesystem::path outboxFile;  // empty: no outbox
  std::string collectorUrl;          // empty: no sending
  size_t capacity = EventOutbox::kDefaultCapacity;
  // Timing and batch size of the sender; outbox and url are filled in here.
  SenderOptions sender;
};

// The outbox's file name inside the data folder.
inline constexpr std::string_view kOutboxFileName = "analytics-outbox.sqlite";

// The host of an http or https URL with a host, or nothing.
std::optional<std::string> collectorHost(std::string_view url);

class DesktopAnalyticsSdk final : public AnalyticsSdk {
 public:
  explicit DesktopAnalyticsSdk(AnalyticsOptions options);
  ~DesktopAnalyticsSdk() override;

  void reportEvent(std::string_view name, const EventParams& params) override;
  void sendEventsBuffer() override;
  void pump() override;

  bool hasOutbox() const { return outbox_ != nullptr; }
  bool sending() const { return sender_ != nullptr; }
  size_t pendingEvents() const { return outbox_ ? outbox_->size() : 0; }

  // The parameter map as the outbox stores it: a JSON object in key order.
  static std::string paramsJson(const EventParams& params);

 private:
  void startSenderIfOwner();
  void removeDelivered();
  void writeSenderLines();
  std::string newEventId();

  std::unique_ptr<EventOutbox> outbox_;
  SenderOptions senderOptions_;  // url empty: no collector
  std::unique_ptr<OutboxLock> lock_;
  bool waitingForOwner_ = false;
  std::unique_ptr<CollectorSender> sender_;
  int64_t removedUpTo_ = 0;
  std::mt19937_64 ids_;
  std::vector<CollectorSender::LogLine> lines_;
};

}  // namespace Platform::AnalyticsDesktop
