// EventsManager: turns the game's typed analytics calls into named events
// with their parameter maps, logs the level events, and hands every event to
// the analytics SDK followed by a flush of its buffer. LvlEvents calls the
// level events; the advertising events are there for an ads integration.
// One shared instance (Instance()); it holds no state of its own.
#pragma once

#include <string_view>

#include "platform/analytics/EventParams.hpp"

namespace QUOSK::Analytics {

class EventsManager {
 public:
  // The values callers pass as ad_type.
  struct AdsType {
    static constexpr std::string_view inter = "interstitial";
    static constexpr std::string_view rewarded = "rewarded";
  };
  // The values callers pass as the advertising result.
  struct Available {
    static constexpr std::string_view success = "success";
    static constexpr std::string_view not_available = "not_available";
  };

  static EventsManager& Instance();

  void SendLevelStart(int level_number, std::string_view level_name, int level_count,
                      int level_loop, bool level_random, std::string_view level_diff);
  void SendLevelFinish(int level_number, std::string_view level_name, int level_count,
                       int level_loop, std::string_view level_result, int time, int progress,
                       bool level_random, std::string_view level_diff);
  // The advertising events: reported and flushed, never logged.
  void SendAdsAvaliable(std::string_view ad_type, std::string_view placement,
                        std::string_view available, bool connection);
  void SendAdsStart(std::string_view ad_type, std::string_view placement, bool connection,
                    std::string_view result);
  void SendAdsWatch(std::string_view ad_type, std::string_view placement, bool connection,
                    std::string_view result);

  // "SendEvent: " and, for every key in order, a space, the key and its value
  // (ints in decimal, bools as True/False, text as it is), on the info log.
  void DebugLogEventsData(const Platform::EventParams& params);

 private:
  EventsManager() = default;
  void send(std::string_view name, const Platform::EventParams& params);
  Platform::EventParams adsParams(std::string_view ad_type, std::string_view placement,
                                  std::string_view result, bool connection) const;
};

}  // namespace QUOSK::Analytics
