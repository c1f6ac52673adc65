/*
 * Queues events in memory, mirrors the queue to a JSON file after each change, and posts it to the
 * collector on request. A flush only raises a flag; pump() starts the request when a URL is set,
 * events wait and no request is running. The browser's answer comes back through an exported C
 * function to delivered(), which removes what was accepted. Increasing local ids tie an answer to
 * the events it covers.
 */
#include "platform/web/WebAnalyticsSdk.hpp"

#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/Log.hpp"
#include "platform/web/WebStorage.hpp"

namespace Platform::Web {

namespace {

// The exported answer function receives no object, so it finds the SDK here. The instance
// constructed last takes the answers.
WebAnalyticsSdk* sending = nullptr;

// JavaScript, kept as written.
// clang-format off
EM_JS(void, corn_analytics_post, (const char* url, const char* body, double upTo), {
  fetch(UTF8ToString(url), {
    method : 'POST',
    headers : {'Content-Type' : 'application/json'},
    body : UTF8ToString(body),
    keepalive : true
  })
      .then(
          function(r) { Module['_corn_analytics_answer'](upTo, r.ok ? 1 : 0); },
          function() { Module['_corn_analytics_answer'](upTo, 0); });
});
// clang-format on

std::string randomId() {
  // Seeded once per run. Each id is 16 hex digits, zero-padded, which with the terminator fills
  // the 17 bytes.
  static std::mt19937_64 ids{std::random_device{}()};
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(ids()));
  return text;
}

}  // namespace

WebAnalyticsSdk::WebAnalyticsSdk(std::string outboxFile, std::string collectorUrl, size_t capacity)
    : file_(std::move(outboxFile)), capacity_(capacity) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  if (collectorUrl.rfind("http://", 0) == 0 || collectorUrl.rfind("https://", 0) == 0) {
    url_ = std::move(collectorUrl);
  } else if (!collectorUrl.empty()) {
    Log::error(
        "analytics: the collector address is not an http or https URL; events stay in the outbox");
  }
  load();
  sending = this;
}

WebAnalyticsSdk::~WebAnalyticsSdk() {
  if (sending == this) sending = nullptr;
}

void WebAnalyticsSdk::load() {
  if (file_.empty()) return;
  std::ifstream in(file_);
  if (!in) return;
  // With exceptions turned off, malformed text yields a discarded value, which the array test
  // below rejects.
  nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
  if (!saved.is_array()) {
    Log::error("analytics: " + file_ + " is not a list of events; starting an empty outbox");
    return;
  }
  for (const auto& e : saved) {
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) continue;
    Event event;
    // Local ids are numbered afresh on each load. The saved uid is kept, so the collector sees the
    // same id for an event sent again after a reload.
    event.id = nextId_++;
    event.uid = e.value("id", randomId());
    event.name = e["name"].get<std::string>();
    event.params = e.contains("params") ? e["params"].dump() : "{}";
    event.createdMs = e.value("created_ms", int64_t{0});
    events_.push_back(std::move(event));
  }
  // Events left from an earlier visit go out at the next pump, without waiting for a flush call.
  if (!events_.empty()) flushWanted_ = true;
}

nlohmann::ordered_json WebAnalyticsSdk::eventList() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Event& e : events_) {
    nlohmann::ordered_json item;
    item["id"] = e.uid;
    item["name"] = e.name;
    item["params"] = nlohmann::ordered_json::parse(e.params, nullptr, false);
    item["created_ms"] = e.createdMs;
    list.push_back(std::move(item));
  }
  return list;
}

void WebAnalyticsSdk::store() {
  if (file_.empty()) return;
  const nlohmann::ordered_json list = eventList();
  // The list is written beside the real file and renamed over it only after the stream reports
  // success, so a failed write leaves the previous outbox in place. The inner scope closes the
  // stream before the rename.
  const std::string temp = file_ + ".new";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!out) {
      Log::error("analytics: cannot write " + temp);
      return;
    }
  }
  std::rename(temp.c_str(), file_.c_str());
  WebStorage::persist();
}

void WebAnalyticsSdk::reportEvent(std::string_view name, const EventParams& params) {
  if (file_.empty()) return;
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) {
    std::visit([&, k = &key](const auto& v) { object[*k] = v; }, value);
  }
  Event e;
  e.id = nextId_++;
  e.uid = randomId();
  e.name = std::string(name);
  // Invalid UTF-8 is replaced here, as the default error handler would throw.
  e.params = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  e.createdMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
  events_.push_back(std::move(e));
  // With a capacity of 1000, the 1001st event pushes out the one at the front, which is the
  // oldest.
  if (events_.size() > capacity_) events_.erase(events_.begin());
  store();
}

void WebAnalyticsSdk::sendEventsBuffer() {
  flushWanted_ = true;
  pump();
}

void WebAnalyticsSdk::pump() {
  if (!flushWanted_ || inFlight_ || url_.empty() || events_.empty()) return;
  // Lowered as the request starts, so a flush asked for meanwhile raises it again and runs after
  // the answer. A failed request does not raise it, so the retry waits for another flush.
  flushWanted_ = false;
  const nlohmann::ordered_json batch = eventList();
  inFlight_ = true;
  const std::string body = batch.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The last id marks how far this batch reaches. It crosses into JavaScript as a double, which is
  // exact for integers up to 2^53.
  corn_analytics_post(url_.c_str(), body.c_str(), static_cast<double>(events_.back().id));
}

void WebAnalyticsSdk::delivered(int64_t upToId, bool ok) {
  inFlight_ = false;
  if (!ok) {
    Log::info("analytics: the collector did not take the events; they stay in the outbox");
    return;
  }
  size_t before = events_.size();
  // Removal goes by id, not by count, because the capacity limit may have dropped events from the
  // front during the request. If 1 to 3 were sent and 4 arrived since, 4 stays.
  std::erase_if(events_, [upToId](const Event& e) { return e.id <= upToId; });
  if (events_.size() != before) store();
  // Events reported while the request ran go with the next flush.
}

}  // namespace Platform::Web

// An answer that arrives after the SDK is destroyed finds a null pointer and is dropped.
extern "C" EMSCRIPTEN_KEEPALIVE void corn_analytics_answer(double upTo, int ok) {
  if (Platform::Web::sending)
    Platform::Web::sending->delivered(static_cast<int64_t>(upTo), ok != 0);
}
