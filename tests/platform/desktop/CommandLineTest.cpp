// The corn executable's command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/CommandLine.hpp"

namespace {

using namespace Platform::Desktop;

// Puts the program name in front, as argv[0] is in a real run, so the cases list just the flags.
// An empty list is a run without flags.
bool parse(std::vector<const char*> args, DesktopOptions& o, std::string& error) {
  args.insert(args.begin(), "corn");
  return parseCommandLine(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(CommandLine, ReadsEveryFlag) {
  DesktopOptions o;
  std::string error;
  // Covers both spellings, a value as the next word and a value after "=". An empty
  // --deferred-app-link is accepted, unlike an empty --screenshot or --analytics-url.
  ASSERT_TRUE(parse(
      {"--headless", "--frames", "120", "--fixed-dt", "0.02", "--screenshot", "out.png",
       "--data-dir=/tmp/d", "--size", "360x640", "--seed", "42", "--content", "content", "--stats",
       "--analytics-url", "http://127.0.0.1:8080/c", "--app-link", "corn://open?request_ids=1",
       "--deferred-app-link="},
      o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.stats);
  EXPECT_EQ(o.frames, 120);
  EXPECT_FLOAT_EQ(o.fixedDt, 0.02f);
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.width, 360);
  EXPECT_EQ(o.height, 640);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.contentDir, "content");
  EXPECT_EQ(o.analyticsUrl, "http://127.0.0.1:8080/c");
  EXPECT_EQ(o.appLink, "corn://open?request_ids=1");
  EXPECT_EQ(o.deferredAppLink, "");

  DesktopOptions defaults;
  ASSERT_TRUE(parse({}, defaults, error));
  EXPECT_FALSE(defaults.headless);
  // Zero means no frame count was given; it cannot come from the flag, since "--frames 0" is
  // refused.
  EXPECT_EQ(defaults.frames, 0);
  EXPECT_EQ(defaults.width, 540);
  EXPECT_EQ(defaults.height, 960);
  // Zero is not reserved to mean unset: the seed is optional, so a missing one can be told from
  // any number.
  EXPECT_FALSE(defaults.seed.has_value());
}

TEST(CommandLine, SizesAreWxHOrPhonePresets) {
  // A ratio names the long side first and keeps the height at 960: 4:3 gives 960 * 3 / 4 = 720,
  // and 19.5:9 gives 443.08, expected as the even 444. 64 and 8192 are accepted as sides, 63 is
  // not.
  const struct {
    const char* text;
    bool ok;
    int w, h;
  } cases[] = {
      {"540x960", true, 540, 960}, {"19.5:9", true, 444, 960}, {"4:3", true, 720, 960},
      {"64x8192", true, 64, 8192}, {"63x100", false, 0, 0},    {"540", false, 0, 0},
      {"540x", false, 0, 0},       {"x960", false, 0, 0},      {"540x960x2", false, 0, 0},
      {"-540x960", false, 0, 0},   {"phone", false, 0, 0},
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(parseSize(c.text, w, h), c.ok) << c.text;
    // The output values are checked for accepted sizes alone; what a refused text leaves in them
    // is not fixed here.
    if (c.ok) {
      EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.w, c.h)) << c.text;
    }
  }
}

TEST(CommandLine, RefusesBadFlagsWithALineNamingThem) {
  // Each text need only occur somewhere in the error, so a bare flag leaves the wording free.
  // 4294967296 is 2^32, one more than a 32-bit seed can hold, and "nan" parses as a number yet is
  // no usable step.
  const struct {
    std::vector<const char*> args;
    const char* mentions;
  } cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "12x"}, "--frames"},
      {{"--fixed-dt", "0"}, "--fixed-dt"},
      {{"--fixed-dt", "nan"}, "--fixed-dt"},
      {{"--fixed-dt", "2"}, "--fixed-dt"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--size", "big"}, "--size"},
      {{"--screenshot", ""}, "--screenshot needs a non-empty value"},
      {{"--analytics-url", ""}, "--analytics-url needs a non-empty value"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--fullscreen"}, "unknown option \"--fullscreen\""},
  };
  for (const auto& c : cases) {
    // Fresh options for each case, so nothing set by an earlier one can affect the result.
    DesktopOptions o;
    std::string error;
    EXPECT_FALSE(parse(c.args, o, error)) << c.mentions;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(CommandLine, ScreenNamesADeveloperScreen) {
  DesktopOptions o;
  std::string error;
  ASSERT_TRUE(parse({"--screen", "workshop"}, o, error)) << error;
  EXPECT_EQ(o.screen, "workshop");
  EXPECT_FALSE(parse({"--screen="}, o, error));
  // Compares the whole message, which also shows that the error holds this failure and nothing
  // else.
  EXPECT_EQ(error, "--screen needs a non-empty value");
  DesktopOptions defaults;
  ASSERT_TRUE(parse({}, defaults, error));
  EXPECT_TRUE(defaults.screen.empty());
}

}  // namespace
