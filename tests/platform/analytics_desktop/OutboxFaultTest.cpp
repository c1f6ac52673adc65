// Every file operation an outbox write makes fails in turn, through a file
// layer that fails on cue: after each fault the outbox on disk holds every
// event reported stored before it (and the new one when its add said so),
// the database is sound, the failure was said in one line, and the next
// event after the fault clears is stored.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FaultyVfs.hpp"
#include "platform/Log.hpp"
#include "platform/analytics_desktop/EventOutbox.hpp"
#include "platform/prefs/PrefsTestSupport.hpp"

using namespace Platform;
using namespace Platform::AnalyticsDesktop;

namespace {

// What is on disk, read without the faulty layer; "integrity" is SQLite's
// own check of the file.
struct OnDisk {
  std::vector<std::string> ids;
  std::string integrity;
};

OnDisk readBack(const std::filesystem::path& file) {
  OnDisk out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    auto rows = [](void* to, int, char** values, char**) {
      static_cast<std::vector<std::string>*>(to)->push_back(values[0] ? values[0] : "");
      return 0;
    };
    std::vector<std::string> check;
    sqlite3_exec(db, "PRAGMA integrity_check", rows, &check, nullptr);
    out.integrity = check.empty() ? "no answer" : check.front();
    sqlite3_exec(db, "SELECT id FROM events ORDER BY seq", rows, &out.ids, nullptr);
  }
  sqlite3_close_v2(db);
  return out;
}

bool has(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

constexpr FaultyVfs::Op kOps[] = {
    FaultyVfs::Op::Open,       FaultyVfs::Op::Read,  FaultyVfs::Op::Write,
    FaultyVfs::Op::ShortWrite, FaultyVfs::Op::Sync,  FaultyVfs::Op::Truncate,
    FaultyVfs::Op::Delete,     FaultyVfs::Op::Close, FaultyVfs::Op::FileSize,
    FaultyVfs::Op::Lock,       FaultyVfs::Op::ShmMap};

}  // namespace

// The fault strikes an add, the outbox's close, or its opening on the next
// run; the outbox is opened fresh around each fault so that every call of
// every kind is reached.
TEST(OutboxFaults, EveryFailedFileOperationLosesNoReportedEvent) {
  FaultyVfs::install();
  int injected = 0;
  for (FaultyVfs::Op op : kOps) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE(std::string(FaultyVfs::opName(op)) + " #" + std::to_string(n));
      PrefsTest::TempFolder folder;
      const auto file = folder / "outbox.sqlite";
      std::vector<std::string> reported;
      {
        auto box = EventOutbox::open(file, EventOutbox::kDefaultCapacity, FaultyVfs::kName);
        ASSERT_TRUE(box);
        for (const char* id : {"old-1", "old-2", "old-3"}) {
          ASSERT_TRUE(box->add(id, "level_start", "{}", 1000));
          reported.push_back(id);
        }
        Log::Capture log;
        FaultyVfs::arm(op, n);
        const bool stored = box->add("new", "level_finish", R"({"result":"Won"})", 2000);
        const bool firedInAdd = FaultyVfs::fired();
        if (stored) reported.push_back("new");
        EXPECT_EQ(log.entries().size(), stored ? 0u : 1u);
        if (!firedInAdd) {
          // The rest of the calls of this kind: the close, then the opening
          // of the next run.
          box.reset();
          if (!FaultyVfs::fired()) box = EventOutbox::open(file, 10000, FaultyVfs::kName);
          if (!FaultyVfs::fired()) {
            FaultyVfs::disarm();
            break;  // n is past every call of this kind
          }
          EXPECT_LE(log.entries().size(), 1u);
        }
        FaultyVfs::disarm();
        ++injected;
        // The fault has cleared: the game's next event is stored.
        if (!box) box = EventOutbox::open(file, 10000, FaultyVfs::kName);
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->add("after", "level_start", "{}", 3000));
        reported.push_back("after");
      }
      OnDisk disk = readBack(file);
      EXPECT_EQ(disk.integrity, "ok");
      for (const std::string& id : reported) EXPECT_TRUE(has(disk.ids, id)) << id << " was lost";
      // Nothing set aside as damaged: a failed operation is not damage.
      for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
      }
      ASSERT_LT(n, 500) << "the fault never stops being reached";
    }
  }
  EXPECT_GT(injected, 30);
  std::printf("outbox faults: %d injected, no reported event lost\n", injected);
}

// A disk that refuses every write for a while: one line when it starts, one
// when events are stored again, and nothing stored before is lost.
TEST(OutboxFaults, ALastingFaultIsSaidOnceAndItsEndOnce) {
  FaultyVfs::install();
  PrefsTest::TempFolder folder;
  const auto file = folder / "outbox.sqlite";
  {
    auto box = EventOutbox::open(file, EventOutbox::kDefaultCapacity, FaultyVfs::kName);
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->add("before", "level_start", "{}", 1000));
    Log::Capture log;
    FaultyVfs::armAll(FaultyVfs::Op::Write);
    for (const char* id : {"lost-1", "lost-2", "lost-3"}) {
      EXPECT_FALSE(box->add(id, "level_start", "{}", 2000));
    }
    FaultyVfs::disarm();
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
    ASSERT_TRUE(box->add("after", "level_start", "{}", 3000));
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[1].level, LogLevel::Info);
    EXPECT_NE(log.entries()[1].text.find("stores events again (3 could not be stored)"),
              std::string::npos)
        << log.entries()[1].text;
  }
  OnDisk disk = readBack(file);
  EXPECT_EQ(disk.integrity, "ok");
  EXPECT_EQ(disk.ids, (std::vector<std::string>{"before", "after"}));
}
