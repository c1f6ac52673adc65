// The corn executable's command line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/host/CommandLine.hpp"
#include "platform/prefs/PrefsTestSupport.hpp"

namespace {

using namespace Game;

// Puts the program name in front as argv[0], so the tests list only the flags; args is taken by
// value for that insertion. The vector holds bare pointers, so any string behind a c_str() must
// outlive the call. No null pointer follows the last argument: the count alone marks the end.
bool parse(std::vector<const char*> args, HostOptions& o, std::string& error) {
  args.insert(args.begin(), "corn");
  return parseCommandLine(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(CommandLine, ReadsEveryFlag) {
  PrefsTest::TempFolder tmp;
  std::string content = tmp.path().string();
  std::string data = (tmp / "d").string();
  std::string dataFlag = "--data-dir=" + data;
  HostOptions o;
  std::string error;
  // Mixes both spellings, a flag followed by its value and --data-dir=value. The content folder
  // exists, while the data folder "d" has not been created and is still accepted. An empty
  // --deferred-app-link is a valid value, unlike an empty --screenshot, which the refusal table
  // below turns down.
  ASSERT_TRUE(parse({"--headless",
                     "--frames",
                     "120",
                     "--fixed-dt",
                     "0.02",
                     "--screenshot",
                     "out.png",
                     dataFlag.c_str(),
                     "--size",
                     "360x640",
                     "--seed",
                     "42",
                     "--content",
                     content.c_str(),
                     "--stats",
                     "--analytics-url",
                     "http://127.0.0.1:8080/c",
                     "--app-link",
                     "corn://open?request_ids=1",
                     "--deferred-app-link",
                     "",
                     "--autoplay",
                     "--autoplay-skill",
                     "0.25",
                     "--record",
                     "a.rec",
                     "--event-log",
                     "-",
                     "--levels",
                     "3"},
                    o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.stats);
  EXPECT_EQ(o.frames, 120);
  EXPECT_FLOAT_EQ(o.fixedDt, 0.02f);
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_EQ(o.dataDir, data);
  EXPECT_EQ(o.width, 360);
  EXPECT_EQ(o.height, 640);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.contentDir, content);
  EXPECT_EQ(o.analyticsUrl, "http://127.0.0.1:8080/c");
  EXPECT_EQ(o.appLink, "corn://open?request_ids=1");
  EXPECT_EQ(o.deferredAppLink, "");
  EXPECT_TRUE(o.autoplay);
  EXPECT_FLOAT_EQ(o.autoplaySkill, 0.25f);
  EXPECT_EQ(o.recordPath, "a.rec");
  EXPECT_EQ(o.eventLogPath, "-");
  EXPECT_EQ(o.levels, 3);

  HostOptions more;
  // --start-level is given together with --headless here, since on its own it is refused. The
  // URL's upper-case scheme must pass the http/https check and still be stored exactly as typed.
  ASSERT_TRUE(parse({"--headless", "--start-level", "0", "--watch-content", "--log-level", "off",
                     "--log-file", "corn.log", "--analytics-url", "HTTPS://c.example:8443/e?k=1"},
                    more, error))
      << error;
  EXPECT_EQ(more.startLevel, 0);
  EXPECT_TRUE(more.watchContent);
  EXPECT_EQ(more.logLevel, ConsoleLogLevel::Off);
  EXPECT_EQ(more.logFile, "corn.log");
  EXPECT_EQ(more.analyticsUrl, "HTTPS://c.example:8443/e?k=1");

  // The last of a repeated flag wins.
  ASSERT_TRUE(parse({"--frames", "3", "--frames=4"}, o, error)) << error;
  // o still holds 120 from the first parse, so 4 shows both that a new parse replaces an old value
  // and that the later of the two spellings wins.
  EXPECT_EQ(o.frames, 4);

  // The content check's folder is optional.
  HostOptions check;
  ASSERT_TRUE(parse({"--check-content"}, check, error)) << error;
  EXPECT_TRUE(check.checkContent);
  EXPECT_TRUE(check.contentDir.empty());
  // The word after --check-content is taken as its folder, where the parse above had none and left
  // contentDir empty.
  ASSERT_TRUE(parse({"--check-content", content.c_str()}, check, error)) << error;
  EXPECT_EQ(check.contentDir, content);

  HostOptions defaults;
  ASSERT_TRUE(parse({}, defaults, error));
  EXPECT_FALSE(defaults.headless);
  // 0 can only mean that no frame count was given, because --frames 0 is refused.
  EXPECT_EQ(defaults.frames, 0);
  EXPECT_EQ(defaults.width, 540);
  EXPECT_EQ(defaults.height, 960);
  // The seed is optional rather than zero by default, because 0 is itself an accepted seed.
  EXPECT_FALSE(defaults.seed.has_value());
  EXPECT_FALSE(defaults.watchContent);
  EXPECT_EQ(defaults.logLevel, ConsoleLogLevel::Info);
}

// Numbers are read as written, in decimal, at the ends of their ranges too.
TEST(CommandLine, NumbersAtTheEndsOfTheirRanges) {
  // The limits are inclusive: 0.001 and 1 for --fixed-dt, 0 and 1 for --autoplay-skill. 4294967295
  // is the largest unsigned 32-bit value and 2147483647 the largest signed one. Exponents and a
  // missing leading zero are allowed, so 1e-3 reads as 0.001 and .5 as a half.
  const struct {
    const char* flag;
    const char* text;
  } accepted[] = {
      {"--fixed-dt", "0.001"}, {"--fixed-dt", "1"},       {"--fixed-dt", "1e-3"},
      {"--fixed-dt", ".5"},    {"--autoplay-skill", "0"}, {"--autoplay-skill", "1.0"},
      {"--seed", "0"},         {"--seed", "4294967295"},  {"--frames", "2147483647"},
  };
  for (const auto& c : accepted) {
    HostOptions o;
    std::string error;
    EXPECT_TRUE(parse({c.flag, c.text}, o, error)) << c.flag << " " << c.text << ": " << error;
  }
  HostOptions o;
  std::string error;
  ASSERT_TRUE(parse({"--seed", "010", "--fixed-dt", "0.001"}, o, error)) << error;
  // A reader that guesses the base from a leading zero would take 010 as octal and give 8.
  EXPECT_EQ(o.seed, 10u);
  EXPECT_FLOAT_EQ(o.fixedDt, 0.001f);
  // Just outside the ranges: 0.0009 lies below the smallest step, and 2147483648 is one more than
  // a signed 32-bit count holds, so it must be refused rather than wrapped or clamped.
  EXPECT_FALSE(parse({"--fixed-dt", "0.0009"}, o, error));
  EXPECT_FALSE(parse({"--frames", "2147483648"}, o, error));
}

TEST(CommandLine, LogLevelsByName) {
  // Each level goes through toString and back through the parser, so the two name lists cannot
  // drift apart unnoticed. The list is written by hand: a level added to the enum is tested only
  // once it is added here too.
  for (ConsoleLogLevel level :
       {ConsoleLogLevel::Debug, ConsoleLogLevel::Info, ConsoleLogLevel::Warning,
        ConsoleLogLevel::Error, ConsoleLogLevel::Off}) {
    const std::string name(toString(level));
    HostOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--log-level", name.c_str()}, o, error)) << error;
    EXPECT_EQ(o.logLevel, level) << name;
  }
}

TEST(CommandLine, SizesAreWxHOrPhonePresets) {
  // A ratio is written long side first and keeps the height at 960: 4:3 gives 960 * 3 / 4 = 720.
  // For 19.5:9 the width works out at about 443.08 and 444 is expected, so plain rounding to the
  // nearest pixel would fail. A side of 64 is accepted and 63 is not. For the refused texts w and
  // h are placeholders that the loop does not compare.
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
    if (c.ok) {
      EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.w, c.h)) << c.text;
    }
  }
}

TEST(CommandLine, RefusesBadFlagsWithALineNamingThem) {
  PrefsTest::TempFolder tmp;
  PrefsTest::writeFile(tmp / "file", "x");
  const std::string file = (tmp / "file").string();
  // A path below a regular file can never become a folder, so this needs its own message, apart
  // from the one for naming the file itself.
  const std::string underFile = (tmp / "file" / "sub").string();
  const std::string missing = (tmp / "missing").string();
  const std::string locked = (tmp / "locked").string();
  std::filesystem::create_directory(locked);
  // Without the write bit nothing can be created inside, yet the folder can still be listed and
  // entered. That makes it the case of a data folder whose parent exists but refuses new entries.
  std::filesystem::permissions(
      locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Each row pairs a command line with text its error must contain. Rows that mention only the
  // flag leave the wording free, while longer ones pin down which rule refused the line, such as
  // "needs a value" against "needs a non-empty value". The rows store pointers into the strings
  // above, so those must stay alive until the loop ends.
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
      // A frame time no run can mean, and text a number reader would skip or
      // read another way than it shows.
      {{"--fixed-dt", "1e-40"}, "--fixed-dt takes seconds from 0.001 to 1"},
      {{"--fixed-dt", " 0.02"}, "--fixed-dt"},
      {{"--fixed-dt", "0.02 "}, "--fixed-dt"},
      {{"--fixed-dt", "+0.02"}, "--fixed-dt"},
      {{"--fixed-dt", "0x1p-6"}, "--fixed-dt"},
      {{"--fixed-dt", "inf"}, "--fixed-dt"},
      {{"--seed", " 7"}, "--seed"},
      {{"--seed", "0x10"}, "--seed"},
      {{"--levels", "2.5"}, "--levels"},
      {{"--start-level", "-1"}, "--start-level"},
      {{"--analytics-url", "ftp://collector.example/c"}, "--analytics-url takes an http or https"},
      {{"--analytics-url", "collector.example/c"}, "--analytics-url"},
      {{"--analytics-url", "http:///c"}, "--analytics-url"},
      {{"--analytics-url", "http://collector example/c"}, "--analytics-url"},
      {{"--analytics-url", "http://collector.example/a\tb"}, "--analytics-url"},
      {{"--log-level", "loud"}, "--log-level takes one of debug, info, warning, error, off"},
      {{"--log-file", ""}, "--log-file needs a non-empty value"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--size", "big"}, "--size"},
      {{"--screenshot", ""}, "--screenshot needs a non-empty value"},
      {{"--analytics-url", ""}, "--analytics-url needs a non-empty value"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--fullscreen"}, "unknown option \"--fullscreen\""},
      {{"stray"}, "unexpected argument \"stray\""},
      {{"--content", missing.c_str()}, "--content names a folder that does not exist"},
      {{"--content", file.c_str()}, "--content names a file"},
      {{"--data-dir", file.c_str()}, "--data-dir names a file"},
      {{"--data-dir", underFile.c_str()}, "--data-dir lies under the file"},
      {{"--data-dir="}, "--data-dir needs a value"},
      {{"--autoplay-skill", "1.5"}, "--autoplay-skill"},
      {{"--levels", "0"}, "--levels"},
      {{"--no-render"}, "--no-render needs --headless"},
      {{"--headless", "--no-render", "--screenshot", "a.png"}, "--screenshot needs drawing"},
      {{"--replay", "a.rec", "--autoplay"}, "--replay plays a recording"},
      {{"--start-level", "2"}, "--start-level plays from a record kept in memory"},
      {{"--check-content", missing.c_str()}, "--check-content names a folder that does not exist"},
      {{"--check-content", file.c_str()}, "--check-content names a file"},
      // One parser reads the line: a flag where a value should be is no folder.
      {{"--headless", "--frames", "3", "--content", "--data-dir", "--data-dir", "D"},
       "--content needs a value"},
  };
  for (const auto& c : cases) {
    // Fresh options and error text for each row, so a message left by an earlier row cannot
    // satisfy the next one.
    HostOptions o;
    std::string error;
    EXPECT_FALSE(parse(c.args, o, error)) << c.mentions;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    // The error has to fit on a single line, even for the row whose URL contains a tab.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  // Permissions do not bind the superuser.
  if (::geteuid() != 0) {
    HostOptions o;
    std::string error;
    std::string below = locked + "/corn";
    EXPECT_FALSE(parse({"--data-dir", below.c_str()}, o, error));
    EXPECT_NE(error.find("--data-dir cannot be written"), std::string::npos) << error;
  }
  // Gives the owner full access again before the temporary folder goes out of scope. The checks
  // above are EXPECTs, not ASSERTs, so a failed one still reaches this line.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

TEST(CommandLine, ScreenNamesADeveloperScreen) {
  HostOptions o;
  std::string error;
  ASSERT_TRUE(parse({"--screen", "workshop"}, o, error)) << error;
  EXPECT_EQ(o.screen, "workshop");
  EXPECT_FALSE(parse({"--screen="}, o, error));
  // Compares the whole message, not a part of it. "--screen=" counts as a missing value, as
  // "--data-dir=" does, and error was already passed to a successful parse, so the text must come
  // from this refusal.
  EXPECT_EQ(error, "--screen needs a value");
  HostOptions defaults;
  ASSERT_TRUE(parse({}, defaults, error));
  EXPECT_TRUE(defaults.screen.empty());
}

}  // namespace
