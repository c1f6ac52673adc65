/*
 * Checks what EventsManager hands to the analytics SDK: event names, parameters, and the order of
 * log line, report and flush. RecordingSdk stands in as the current SDK and notes with each call
 * how many log lines came before it, which lets a test place the line relative to the report.
 * Level events leave a log line, while the advertising events go out silently.
 */
#include <gtest/gtest.h>

#include "RecordingSdk.hpp"
#include "analytics/EventsManager.hpp"

using namespace Platform;
using QUOSK::Analytics::EventsManager;

TEST(EventsManager, ALevelEventIsLoggedThenReportedThenFlushed) {
  Log::Capture log;
  AnalyticsTest::RecordingSdk sdk(log);
  EventsManager::Instance().SendLevelStart(3, "Level_3", 3, 1, false, "standart");

  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Info);
  // The line joins each parameter's name directly to its value and puts a space before the next
  // name; the boolean is written as "False", with a capital.
  EXPECT_EQ(log.entries()[0].text,
            "SendEvent:  level_number3 level_nameLevel_3 level_count3 level_diffstandart "
            "level_loop1 level_randomFalse");
  ASSERT_EQ(sdk.calls.size(), 2u);
  EXPECT_EQ(sdk.calls[0].what, "report");
  EXPECT_EQ(sdk.calls[0].name, "level_start");
  // One line was already in the log when the report arrived, which proves that logging came first.
  EXPECT_EQ(sdk.calls[0].logLinesBefore, 1u);
  EXPECT_EQ(sdk.calls[1].what, "flush");
  EXPECT_EQ(&EventsManager::Instance(), &EventsManager::Instance());
}

TEST(EventsManager, AdvertisingEventsAreReportedAndFlushedWithoutALogLine) {
  Log::Capture log;
  AnalyticsTest::RecordingSdk sdk(log);
  using Ads = EventsManager::AdsType;
  using Av = EventsManager::Available;
  EventsManager& em = EventsManager::Instance();
  // SendAdsStart takes the connection before the result, the other two calls after or before it in
  // their own order, but all three events list the result ahead of the connection. The type inter
  // is reported as "interstitial"; the other enum values used here keep their names.
  em.SendAdsAvaliable(Ads::rewarded, "shop", Av::not_available, true);
  em.SendAdsStart(Ads::inter, "level_end", false, Av::success);
  em.SendAdsWatch(Ads::rewarded, "shop", true, "watched");

  EXPECT_TRUE(log.entries().empty());
  ASSERT_EQ(sdk.calls.size(), 6u);
  struct Expected {
    const char* name;
    EventParams params;
  };
  const Expected expected[] = {
      {"video_ads_available", EventParams()
                                  .add("ad_type", "rewarded")
                                  .add("placement", "shop")
                                  .add("result", "not_available")
                                  .add("connection", true)},
      {"video_ads_started", EventParams()
                                .add("ad_type", "interstitial")
                                .add("placement", "level_end")
                                .add("result", "success")
                                .add("connection", false)},
      {"video_ads_watch", EventParams()
                              .add("ad_type", "rewarded")
                              .add("placement", "shop")
                              .add("result", "watched")
                              .add("connection", true)},
  };
  // Each event takes two neighbouring calls, so event 1 has its report at index 2 and its flush at
  // index 3.
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(sdk.calls[2 * i].what, "report");
    EXPECT_EQ(sdk.calls[2 * i].name, expected[i].name);
    EXPECT_EQ(sdk.calls[2 * i].params, expected[i].params);
    EXPECT_EQ(sdk.calls[2 * i + 1].what, "flush");
  }
}
