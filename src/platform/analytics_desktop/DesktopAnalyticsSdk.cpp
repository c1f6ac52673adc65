/*
 * Ties the outbox, the process lock and the sender thread together behind the SDK interface. An
 * event goes from reportEvent() into the outbox; a flush wakes the sender, which reads the rows
 * over its own connection; later calls here delete what it reports delivered. Sender options are
 * filled in only after the outbox opened and the URL was accepted, so an empty URL there means
 * that nothing is ever sent.
 */
#include "platform/analytics_desktop/DesktopAnalyticsSdk.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <variant>

#include "platform/Log.hpp"
#include "platform/analytics/Uri.hpp"

namespace Platform::AnalyticsDesktop {

std::optional<std::string> collectorHost(std::string_view url) {
  std::optional<Uri> uri = Uri::parseAbsolute(url);
  if (!uri) return std::nullopt;
  std::string scheme = uri->lowerScheme();
  if ((scheme != "http" && scheme != "https") || uri->host.empty()) return std::nullopt;
  return uri->host;
}

std::string DesktopAnalyticsSdk::paramsJson(const EventParams& params) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) {
    // Each value keeps its own JSON type, as the visitor assigns whichever alternative the variant
    // holds. The key is captured by pointer because C++17 does not let a lambda capture a
    // structured binding by reference.
    std::visit([&, k = &key](const auto& v) { object[*k] = v; }, value);
  }
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

DesktopAnalyticsSdk::DesktopAnalyticsSdk(AnalyticsOptions options) {
  std::random_device seed;
  // random_device gives 32 bits a call, so two draws fill the 64-bit seed.
  ids_.seed((static_cast<uint64_t>(seed()) << 32) ^ seed());
  if (options.outboxFile.empty()) return;
  outbox_ = EventOutbox::open(options.outboxFile, options.capacity);
  if (!outbox_ || options.collectorUrl.empty()) return;
  std::optional<std::string> host = collectorHost(options.collectorUrl);
  if (!host) {
    Log::error(
        "analytics: the collector address is not an http or https URL with a host; events stay "
        "in the outbox");
    return;
  }
  senderOptions_ = std::move(options.sender);
  senderOptions_.outbox = options.outboxFile;
  senderOptions_.url = std::move(options.collectorUrl);
  senderOptions_.host = *host;
  Log::info("analytics: sending events to " + *host);
  startSenderIfOwner();
}

DesktopAnalyticsSdk::~DesktopAnalyticsSdk() {
  // The sender stops first, then what it delivered leaves the outbox and its
  // last lines are written, while both are still here; only then does it go.
  if (sender_) sender_->stop();
  writeSenderLines();
  removeDelivered();
  sender_.reset();
  // The lock goes last, so another run cannot start sending before the delivered rows have been
  // removed.
  lock_.reset();
}

void DesktopAnalyticsSdk::startSenderIfOwner() {
  // Runs on each flush, so it has to do nothing once a sender exists or when there is no
  // collector.
  if (sender_ || senderOptions_.url.empty()) return;
  lock_ = OutboxLock::tryAcquire(senderOptions_.outbox);
  if (!lock_) {
    if (!waitingForOwner_) {
      Log::info("analytics: another run is sending this outbox's events; this one stores them");
      waitingForOwner_ = true;
    }
    return;
  }
  if (waitingForOwner_) Log::info("analytics: the other run has ended; this one sends now");
  waitingForOwner_ = false;
  removedUpTo_ = 0;
  // The options are copied, not moved, so the URL and outbox path stay set in senderOptions_.
  sender_ = std::make_unique<CollectorSender>(senderOptions_);
}

std::string DesktopAnalyticsSdk::newEventId() {
  // A random (version 4) UUID: unique across runs and devices without any
  // state, so a collector can drop a copy by id alone.
  uint64_t hi = ids_(), lo = ids_();
  // Puts the version digit 4 at the start of the third group: low bits 0xabcd become 0x4bcd. The
  // next line sets the top two bits of lo to 10, so the fourth group starts with 8, 9, a or b.
  hi = (hi & ~0xf000ull) | 0x4000ull;
  lo = (lo & ~(0xc000ull << 48)) | (0x8000ull << 48);
  // 32 hex digits, 4 hyphens and the terminating zero.
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                static_cast<unsigned>((hi >> 16) & 0xffff), static_cast<unsigned>(hi & 0xffff),
                static_cast<unsigned>(lo >> 48),
                static_cast<unsigned long long>(lo & 0xffffffffffffull));
  return text;
}

void DesktopAnalyticsSdk::reportEvent(std::string_view name, const EventParams& params) {
  if (!outbox_) return;
  removeDelivered();
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  outbox_->add(newEventId(), name, paramsJson(params), now);
}

void DesktopAnalyticsSdk::sendEventsBuffer() {
  startSenderIfOwner();
  removeDelivered();
  writeSenderLines();
  if (sender_) sender_->wake();
}

void DesktopAnalyticsSdk::pump() {
  writeSenderLines();
  removeDelivered();
}

void DesktopAnalyticsSdk::removeDelivered() {
  if (!sender_ || !outbox_) return;
  int64_t delivered = sender_->deliveredUpTo();
  // Spares the outbox a DELETE when nothing new was delivered since the last call.
  if (delivered <= removedUpTo_) return;
  outbox_->removeUpTo(delivered);
  removedUpTo_ = delivered;
}

void DesktopAnalyticsSdk::writeSenderLines() {
  if (!sender_) return;
  sender_->takeLogLines(lines_);
  for (const auto& l : lines_) Log::write(l.level, l.text);
  lines_.clear();
}

}  // namespace Platform::AnalyticsDesktop
