/*
 * Exercises the outbox against real SQLite files, each test in its own temporary folder. Events go
 * in through EventOutbox and are checked through a separate OutboxReader on the same file, so the
 * assertions see what reached the disk rather than what the open box remembers. Log::Capture
 * collects the lines logged while it lives, which lets the tests pin how often a trim, a refusal
 * or a failed open is reported.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Log.hpp"
#include "platform/analytics_desktop/EventOutbox.hpp"
#include "platform/prefs/PrefsTestSupport.hpp"

using namespace Platform;
using namespace Platform::AnalyticsDesktop;

namespace {

// Reads the whole outbox in one call, since the limit of 1000000 is far above what these tests
// store. A failed open is a non-fatal EXPECT, because gtest's ASSERT macros need a void function,
// so the null check keeps the reader from being dereferenced.
std::vector<OutboxEvent> readAll(const std::filesystem::path& file) {
  std::string error;
  auto reader = OutboxReader::open(file, error);
  EXPECT_TRUE(reader) << error;
  std::vector<OutboxEvent> out;
  if (reader) {
    EXPECT_TRUE(reader->next(0, 1000000, out, error)) << error;
  }
  return out;
}

std::vector<std::string> ids(const std::vector<OutboxEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.id);
  return out;
}

}  // namespace

TEST(EventOutbox, KeepsEventsInOrderAcrossReopeningAndRemovesDeliveredOnes) {
  PrefsTest::TempFolder folder;
  const auto file = folder / "outbox.sqlite";
  {
    // The inner block destroys this box before the next open, so the three events must come back
    // from the file.
    auto box = EventOutbox::open(file);
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->add("a", "level_start", R"({"level_number":1})", 1000));
    ASSERT_TRUE(box->add("b", "level_finish", R"({"level_number":1,"result":"Won"})", 2000));
    ASSERT_TRUE(box->add("c", "level_start", R"({"level_number":2})", 3000));
  }
  auto box = EventOutbox::open(file);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->size(), 3u);
  auto events = readAll(file);
  ASSERT_EQ(ids(events), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(events[1].name, "level_finish");
  EXPECT_EQ(events[1].params, R"({"level_number":1,"result":"Won"})");
  EXPECT_EQ(events[1].createdMs, 2000);

  // The bound is inclusive: passing b's seq removes a and b and leaves only c.
  box->removeUpTo(events[1].seq);
  EXPECT_EQ(box->size(), 1u);
  EXPECT_EQ(ids(readAll(file)), std::vector<std::string>{"c"});
  // A delivered seq is never handed out again, even once the newest is gone.
  box->removeUpTo(events[2].seq);
  ASSERT_TRUE(box->add("d", "level_start", "{}", 4000));
  // The outbox was empty before d was added, and events still holds the earlier copy with c's seq
  // to compare against.
  EXPECT_GT(readAll(file).at(0).seq, events[2].seq);
  // Ids are unique: a second event with one is refused with a line.
  Log::Capture log;
  EXPECT_FALSE(box->add("d", "level_start", "{}", 5000));
  EXPECT_EQ(log.entries().size(), 1u);
}

TEST(EventOutbox, PastItsCapacityTheOldestTenthIsDroppedWithOneWarning) {
  PrefsTest::TempFolder folder;
  const auto file = folder / "outbox.sqlite";
  auto box = EventOutbox::open(file, 20);
  ASSERT_TRUE(box);
  Log::Capture log;
  for (int i = 0; i < 20; ++i)
    ASSERT_TRUE(box->add(std::string("e").append(std::to_string(i)), "x", "{}", i));
  // Exactly 20 events fit; only the 21st triggers a trim, down to 18 (20 less a tenth), so e0, e1
  // and e2 go.
  EXPECT_TRUE(log.entries().empty());
  ASSERT_TRUE(box->add("e20", "x", "{}", 20));
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
  EXPECT_NE(log.entries()[0].text.find("dropped the 3 oldest"), std::string::npos)
      << log.entries()[0].text;
  EXPECT_NE(log.entries()[0].text.find(file.string()), std::string::npos);
  EXPECT_EQ(box->size(), 18u);
  auto events = readAll(file);
  ASSERT_EQ(events.size(), 18u);
  EXPECT_EQ(events.front().id, "e3");
  EXPECT_EQ(events.back().id, "e20");
  // A smaller cap on the next open applies at once.
  box.reset();
  box = EventOutbox::open(file, 5);
  // Of e3 to e20, the newest five stay, e16 to e20.
  EXPECT_EQ(box->size(), 5u);
  events = readAll(file);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events.front().id, "e16");
}

TEST(EventOutbox, ADamagedFileIsKeptAsideAndANewOutboxStarts) {
  PrefsTest::TempFolder folder;
  const auto file = folder / "outbox.sqlite";
  const std::string junk(8192, 'x');
  PrefsTest::writeFile(file, junk);
  Log::Capture log;
  auto box = EventOutbox::open(file);
  ASSERT_TRUE(box);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
  EXPECT_NE(log.entries()[0].text.find(file.string()), std::string::npos);
  EXPECT_NE(log.entries()[0].text.find("damaged"), std::string::npos);
  EXPECT_TRUE(box->add("a", "level_start", "{}", 1));
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    // The name must carry the prefix and the bytes must equal the junk, so the old file was set
    // aside unchanged.
    if (entry.path().filename().string().starts_with("outbox.sqlite.damaged-") &&
        PrefsTest::readFile(entry.path()) == junk) {
      ++kept;
    }
  }
  EXPECT_EQ(kept, 1);
}

TEST(EventOutbox, AFolderThatCannotHoldItFailsWithOneLine) {
  PrefsTest::TempFolder folder;
  // A regular file stands where a parent folder is needed, so nothing can be created beneath it.
  PrefsTest::writeFile(folder / "file", "x");
  Log::Capture log;
  EXPECT_FALSE(EventOutbox::open(folder / "file" / "outbox.sqlite"));
  EXPECT_EQ(log.entries().size(), 1u);
}
