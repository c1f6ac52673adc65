/*
 * Exercises the conversion between a plain struct and JSON text, using one small struct whose
 * member table drives both directions. Text goes through fromJsonText, which returns a struct and
 * fills a report; the tests compare both. A field that is absent or cannot be taken keeps its
 * default, and the report says which of the two happened. Writing is checked by exact text and by
 * reading the result back.
 */
#include "platform/prefs/JsonRecord.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Platform::JsonMember;
using Platform::JsonReadReport;
using Outcome = JsonReadReport::Outcome;

struct Sample {
  int32_t count = 0;
  uint8_t small = 0;
  bool on = false;
  float scale = 0;
  std::string name;

  // Pairs each JSON name with a field. The order matters: the exact text expected from toJsonText
  // follows it, and so does the expected list of missing names.
  static constexpr auto members() {
    return std::tuple{JsonMember{"count", &Sample::count}, JsonMember{"small", &Sample::small},
                      JsonMember{"on", &Sample::on}, JsonMember{"scale", &Sample::scale},
                      JsonMember{"name", &Sample::name}};
  }
  bool operator==(const Sample&) const = default;
};

TEST(JsonRecord, WritesTheMembersInDeclaredOrderAndReadsThemBack) {
  // 200 does not fit a signed char and must come out as a number, not a character; 0.5 is exact in
  // binary, so the float compares equal after the round trip.
  Sample s{-7, 200, true, 0.5f, "a \"b\""};
  std::string text = Platform::toJsonText(s);
  EXPECT_EQ(text, R"({"count":-7,"small":200,"on":true,"scale":0.5,"name":"a \"b\""})");
  JsonReadReport report;
  EXPECT_EQ(Platform::fromJsonText<Sample>(text, &report), s);
  EXPECT_FALSE(report.damaged());
  EXPECT_TRUE(report.missing.empty());
}

struct ReadCase {
  const char* text;
  Sample expected;
  Outcome outcome;
  std::vector<std::string> missing;
  std::vector<std::string> unreadable;
};

TEST(JsonRecord, ReadsWhatFitsAndReportsTheRest) {
  // The range row uses values just past the limits: 2147483648 is one above the int32_t maximum
  // and 256 one above that of uint8_t, while 1e300 fits a double but not a float. Numbers are not
  // converted freely: 1.0 is refused for an integer, yet the integer 2 is accepted for the float.
  const ReadCase cases[] = {
      // Order does not matter; unknown members are ignored.
      {R"({"name":"n","extra":[1,2],"count":3,"small":1,"on":false,"scale":2})",
       {3, 1, false, 2.0f, "n"},
       Outcome::Read,
       {},
       {}},
      {R"({"count":3})", {3, 0, false, 0, ""}, Outcome::Read, {"small", "on", "scale", "name"}, {}},
      {R"({"count":"3","small":1.0,"on":1,"scale":"x","name":5})",
       {},
       Outcome::Read,
       {},
       {"count", "small", "on", "scale", "name"}},
      {R"({"count":2147483648,"small":256,"on":true,"scale":1e300,"name":""})",
       {0, 0, true, 0, ""},
       Outcome::Read,
       {},
       {"count", "small", "scale"}},
      {R"({"count":-2147483648,"small":-1,"on":null,"scale":-1,"name":"é"})",
       {-2147483647 - 1, 0, false, -1.0f, "é"},
       Outcome::Read,
       {},
       {"small", "on"}},
      // Duplicates: the last one wins, as in most readers.
      {R"({"count":1,"count":2,"small":0,"on":false,"scale":0,"name":""})",
       {2, 0, false, 0, ""},
       Outcome::Read,
       {},
       {}},
      {R"({"count":1)", {}, Outcome::NotJson, {}, {}},
      {"", {}, Outcome::NotJson, {}, {}},
      {"[1,2,3]", {}, Outcome::NotObject, {}, {}},
      {"null", {}, Outcome::NotObject, {}, {}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    JsonReadReport report;
    EXPECT_EQ(Platform::fromJsonText<Sample>(c.text, &report), c.expected);
    EXPECT_EQ(report.outcome, c.outcome);
    EXPECT_EQ(report.missing, c.missing);
    EXPECT_EQ(report.unreadable, c.unreadable);
    // Missing members alone do not count as damage; unreadable ones do, even when the outcome is
    // Read.
    EXPECT_EQ(report.damaged(), c.outcome != Outcome::Read || !c.unreadable.empty());
  }
}

// A number too large for a double or a string that is not UTF-8 stops the
// parser; the reader takes the members after it all the same.
TEST(JsonRecord, AValueTheParserRefusesLosesThatMemberOnly) {
  JsonReadReport report;
  Sample s = Platform::fromJsonText<Sample>(
      "{\"count\":1e999,\"small\":3,\"name\":\"\xff\",\"on\":true}", &report);
  EXPECT_EQ(s, (Sample{0, 3, true, 0, ""}));
  EXPECT_EQ(report.outcome, Outcome::Read);
  // "scale" is not in the text at all, so it is missing rather than unreadable.
  EXPECT_EQ(report.missing, std::vector<std::string>{"scale"});
  EXPECT_EQ(report.unreadable, (std::vector<std::string>{"count", "name"}));
}

TEST(JsonRecord, DescribesTheFaultInOnePhrase) {
  JsonReadReport report;
  // The x is the eleventh byte, counting from one.
  Platform::fromJsonText<Sample>("{\"count\": x}", &report);
  EXPECT_EQ(report.describe(), "not JSON (syntax error at byte 11)");
  // The same report is reused, so each read must clear what the previous one left, or the earlier
  // syntax error would show up here.
  Platform::fromJsonText<Sample>(R"({"count":"1","on":2})", &report);
  EXPECT_EQ(report.describe(), "members of the wrong type or out of range: count, on");
  Platform::fromJsonText<Sample>(R"({"count":1e999,"on":2})", &report);
  EXPECT_EQ(report.describe(),
            "members of the wrong type or out of range: count, on (a number too large for a "
            "double at byte 9)");
}

TEST(JsonRecord, TextThatIsNotUtf8IsWrittenWithoutThrowing) {
  Sample s;
  // A lone 0xFF byte is never valid UTF-8. It comes back as EF BF BD, the encoding of U+FFFD, so
  // this round trip does not preserve the original bytes.
  s.name = "\xff";
  std::string text = Platform::toJsonText(s);
  EXPECT_EQ(Platform::fromJsonText<Sample>(text).name, "\xEF\xBF\xBD");
}

}  // namespace
