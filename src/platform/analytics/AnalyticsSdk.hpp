// AnalyticsSdk: the mobile analytics SDK as the game sees it, two calls on one
// shared instance: report an event (a name and its parameter map) and send
// the events buffer. EventsManager is its only caller.
//
// Finding the SDK: one process-wide current SDK. current() is the SDK most
// recently installed with setCurrent(), or a "none" SDK that drops every
// event when nothing is installed (headless tests, a run with no data
// folder). The host installs its SDK before the first scene is built and
// keeps it alive while game code runs; an SDK destroyed while installed
// uninstalls itself, so current() never dangles. Everything is called from
// the main thread, and neither call may wait on the network: an SDK only
// queues work there.
#pragma once

#include <string_view>

#include "platform/analytics/EventParams.hpp"

namespace Platform {

class AnalyticsSdk {
 public:
  AnalyticsSdk() = default;
  AnalyticsSdk(const AnalyticsSdk&) = delete;
  AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;
  virtual ~AnalyticsSdk();

  virtual void reportEvent(std::string_view name, const EventParams& params) = 0;
  virtual void sendEventsBuffer() = 0;
  // Once a frame, on the main thread (SdkPump): hands over what the SDK's own
  // threads have to say, so their log lines come from the main thread.
  virtual void pump() {}

  static AnalyticsSdk& current();
  // Null puts the none SDK back.
  static void setCurrent(AnalyticsSdk* sdk);
};

}  // namespace Platform
