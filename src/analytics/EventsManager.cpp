/*
 * Turns game events into named parameter lists and hands them to the current analytics SDK. Level
 * events are built in place and written to the log before they go out, while ad events share one
 * builder and are not logged. Both kinds end in send, which reports the event and then flushes.
 * The manager keeps no event data between calls.
 */
#include "analytics/EventsManager.hpp"

#include <string>
#include <variant>

#include "platform/Log.hpp"
#include "platform/analytics/AnalyticsSdk.hpp"

namespace QUOSK::Analytics {

using Platform::EventParams;

// The instance is built on the first call and lives until the program exits.
EventsManager& EventsManager::Instance() {
  static EventsManager instance;
  return instance;
}

// The SDK is looked up on each call, so a replaced one is picked up by the next event. The buffer
// is sent after the report, so that this event goes out with it and does not wait for a later one.
void EventsManager::send(std::string_view name, const EventParams& params) {
  Platform::AnalyticsSdk& sdk = Platform::AnalyticsSdk::current();
  sdk.reportEvent(name, params);
  sdk.sendEventsBuffer();
}

void EventsManager::SendLevelStart(int level_number, std::string_view level_name, int level_count,
                                   int level_loop, bool level_random, std::string_view level_diff) {
  EventParams p;
  p.add("level_number", level_number)
      .add("level_name", level_name)
      .add("level_count", level_count)
      .add("level_diff", level_diff)
      .add("level_loop", level_loop)
      .add("level_random", level_random);
  DebugLogEventsData(p);
  send("level_start", p);
}

void EventsManager::SendLevelFinish(int level_number, std::string_view level_name, int level_count,
                                    int level_loop, std::string_view level_result, int time,
                                    int progress, bool level_random, std::string_view level_diff) {
  // The first six parameters match those of level_start in key and order; the outcome, time and
  // progress follow.
  EventParams p;
  p.add("level_number", level_number)
      .add("level_name", level_name)
      .add("level_count", level_count)
      .add("level_diff", level_diff)
      .add("level_loop", level_loop)
      .add("level_random", level_random)
      .add("result", level_result)
      .add("time", time)
      .add("progress", progress);
  DebugLogEventsData(p);
  send("level_finish", p);
}

// Takes result before connection, while SendAdsStart and SendAdsWatch take them the other way
// round, so keep the order in mind when forwarding.
EventParams EventsManager::adsParams(std::string_view ad_type, std::string_view placement,
                                     std::string_view result, bool connection) const {
  EventParams p;
  p.add("ad_type", ad_type)
      .add("placement", placement)
      .add("result", result)
      .add("connection", connection);
  return p;
}

void EventsManager::SendAdsAvaliable(std::string_view ad_type, std::string_view placement,
                                     std::string_view available, bool connection) {
  // The availability text travels under the key "result", as the outcome does in the other ad
  // events.
  send("video_ads_available", adsParams(ad_type, placement, available, connection));
}

void EventsManager::SendAdsStart(std::string_view ad_type, std::string_view placement,
                                 bool connection, std::string_view result) {
  send("video_ads_started", adsParams(ad_type, placement, result, connection));
}

void EventsManager::SendAdsWatch(std::string_view ad_type, std::string_view placement,
                                 bool connection, std::string_view result) {
  send("video_ads_watch", adsParams(ad_type, placement, result, connection));
}

// Key and value are joined with nothing between them: level_number 3 followed by level_random true
// gives " level_number3 level_randomTrue" after the prefix.
void EventsManager::DebugLogEventsData(const EventParams& params) {
  std::string line = "SendEvent: ";
  for (const auto& [key, value] : params) {
    line += ' ';
    line += key;
    if (const auto* i = std::get_if<int32_t>(&value)) {
      line += std::to_string(*i);
    } else if (const auto* b = std::get_if<bool>(&value)) {
      line += *b ? "True" : "False";
    } else {
      // Whatever is neither int32_t nor bool is taken to be a string. A further type in the
      // variant needs its own branch above, or std::get throws here.
      line += std::get<std::string>(value);
    }
  }
  Platform::Log::info(line);
}

}  // namespace QUOSK::Analytics
