// The analytics SDK of the web build. Reported events wait in a small outbox
// of our own, a JSON file in the page's persistent folder (WebStorage), and a
// flush posts what waits to the collector with the browser's fetch(), as one
// JSON array of {id, name, params, created_ms}, the body the desktop sender
// posts. Events the collector accepted (a 2xx answer) leave the outbox; on
// any other answer or a network failure they stay for the next flush, or the
// next visit.
//
// Why not the desktop's SQLite outbox: its crash safety rests on the file
// system's ordered, synchronous writes, which a browser does not give (the
// folder reaches IndexedDB by an asynchronous copy of whole files), and it
// would add SQLite's size to every page load. A small file written at each
// event, copied to IndexedDB with the preferences, keeps the same promise
// the browser can keep: an event survives unless the tab closes within the
// copy's few milliseconds. The outbox holds at most `capacity` events,
// dropping the oldest beyond that.
//
// One request at a time; the collector must allow the page's origin (CORS)
// when it lives elsewhere.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsSdk.hpp"

namespace Platform::Web {

class WebAnalyticsSdk final : public AnalyticsSdk {
 public:
  static constexpr size_t kDefaultCapacity = 1000;
  // `outboxFile` empty: events are dropped. `collectorUrl` empty or not
  // http(s): events stay in the outbox.
  WebAnalyticsSdk(std::string outboxFile, std::string collectorUrl,
                  size_t capacity = kDefaultCapacity);
  ~WebAnalyticsSdk() override;

  void reportEvent(std::string_view name, const EventParams& params) override;
  void sendEventsBuffer() override;
  void pump() override;

  size_t pendingEvents() const { return events_.size(); }
  // From the fetch's answer.
  void delivered(int64_t upToId, bool ok);

 private:
  struct Event {
    int64_t id = 0;   // order in the outbox
    std::string uid;  // the event's id for the collector
    std::string name;
    std::string params;  // a JSON object
    int64_t createdMs = 0;
  };
  void load();
  void store();
  // The waiting events as the list the store file and the collector both take.
  nlohmann::ordered_json eventList() const;

  std::string file_;
  std::string url_;
  size_t capacity_;
  std::vector<Event> events_;
  int64_t nextId_ = 1;
  bool inFlight_ = false;
  bool flushWanted_ = false;
};

}  // namespace Platform::Web
