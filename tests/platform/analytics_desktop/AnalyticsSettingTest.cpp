#include <gtest/gtest.h>

#include "platform/Log.hpp"
#include "platform/analytics_desktop/AnalyticsSetting.hpp"
#include "platform/prefs/PrefsTestSupport.hpp"

using namespace Platform;

TEST(AnalyticsSetting, ContentMaySetTheCollectorAndBadFilesSayWhatIsWrong) {
  struct Case {
    const char* text;  // null: no file
    const char* url;
    const char* error;  // part of the one error line, or null for none
  };
  const Case cases[] = {
      {nullptr, "", nullptr},
      {R"({"collectorUrl": "https://collect.example.com/v1"})", "https://collect.example.com/v1",
       nullptr},
      {R"({"other": 1})", "", nullptr},
      {R"({"collectorUrl": 7})", "", "\"collectorUrl\" is not text"},
      {R"(["https://collect.example.com"])", "", "not a JSON object"},
      {R"({"collectorUrl": )", "", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "no file");
    PrefsTest::TempFolder content;
    if (c.text) PrefsTest::writeFile(content / "analytics.json", c.text);
    Log::Capture log;
    EXPECT_EQ(AnalyticsDesktop::collectorUrlFromContent(content.path()), c.url);
    if (c.error) {
      ASSERT_EQ(log.entries().size(), 1u);
      EXPECT_NE(log.entries()[0].text.find(c.error), std::string::npos) << log.entries()[0].text;
      EXPECT_NE(log.entries()[0].text.find((content / "analytics.json").string()),
                std::string::npos);
    } else {
      EXPECT_TRUE(log.entries().empty());
    }
  }
}
