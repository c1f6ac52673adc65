#include "platform/prefs/PreferenceStore.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Log.hpp"
#include "platform/prefs/PrefsTestSupport.hpp"

namespace {

using Platform::LogLevel;
using Platform::PreferenceStore;
using PrefsTest::readFile;
using PrefsTest::TempFolder;
using PrefsTest::writeFile;
using Mode = PreferenceStore::Mode;

ino_t inodeOf(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Files next to the store whose names start with "preferences.json.bad-".
std::vector<std::filesystem::path> asideFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (e.path().filename().string().starts_with("preferences.json.bad-"))
      found.push_back(e.path());
  }
  return found;
}

size_t lines(const Platform::Log::Capture& log, LogLevel level) {
  size_t n = 0;
  for (const auto& e : log.entries()) n += e.level == level;
  return n;
}

TEST(PreferenceStore, ValuesSurviveReopeningAndReadByType) {
  TempFolder tmp;
  std::filesystem::path folder = tmp / "made/on/demand";
  {
    PreferenceStore store;
    ASSERT_EQ(store.open(folder), Mode::Owner);
    store.setInt("sound", 0);
    store.setInt("negative", -2147483647 - 1);
    store.setString("name", "cob \"one\"\n");
    store.setString("gone", "x");
    store.deleteKey("gone");
    store.setInt("retyped", 5);
    store.setString("retyped", "five");
  }  // closing saves
  PreferenceStore store;
  ASSERT_EQ(store.open(folder), Mode::Owner);
  EXPECT_EQ(store.getInt("sound", 1), 0);
  EXPECT_EQ(store.getInt("negative"), -2147483647 - 1);
  EXPECT_EQ(store.getString("name"), "cob \"one\"\n");
  EXPECT_FALSE(store.hasKey("gone"));
  EXPECT_EQ(store.getString("retyped"), "five");
  // The other type reads as absent; the key is still there.
  EXPECT_EQ(store.getInt("retyped", 7), 7);
  EXPECT_EQ(store.getString("sound", "dflt"), "dflt");
  EXPECT_TRUE(store.hasKey("sound"));
  EXPECT_EQ(store.getInt("missing", 3), 3);
}

TEST(PreferenceStore, SavesOnlyWhatChanged) {
  TempFolder tmp;
  PreferenceStore store;
  store.open(tmp.path());
  std::filesystem::path file = store.filePath();
  EXPECT_TRUE(store.save());
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing was set, nothing is written";

  store.setInt("vibro", 1);
  EXPECT_TRUE(store.hasUnsavedChanges());
  EXPECT_TRUE(store.save());
  ino_t first = inodeOf(file);
  ASSERT_NE(first, 0u);

  // Each save replaces the file (a new inode); one that has nothing to do must not.
  store.setInt("vibro", 1);
  EXPECT_FALSE(store.hasUnsavedChanges());
  store.save();
  store.deleteKey("absent");
  store.save();
  EXPECT_EQ(inodeOf(file), first);

  store.setInt("vibro", 0);
  store.save();
  EXPECT_NE(inodeOf(file), first);
  EXPECT_FALSE(std::filesystem::exists(tmp / PreferenceStore::kTempName));
}

struct BadFile {
  const char* name;
  std::string text;
  std::map<std::string, int> keptInts;
  std::map<std::string, std::string> keptStrings;
  const char* fault;  // part of the warning line
};

// The case's name is all a listing needs; the bytes of its fields (pointers
// among them) would change from run to run.
void PrintTo(const BadFile& c, std::ostream* os) {
  *os << c.name;
}

class PreferenceStoreBadFile : public testing::TestWithParam<BadFile> {};

TEST_P(PreferenceStoreBadFile, IsKeptAsideWithOneWarningAndWhatCouldBeRead) {
  const BadFile& c = GetParam();
  TempFolder tmp;
  std::filesystem::path file = tmp / PreferenceStore::kFileName;
  writeFile(file, c.text);

  Platform::Log::Capture log;
  PreferenceStore store;
  EXPECT_EQ(store.open(tmp.path()), Mode::Owner);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
  EXPECT_NE(log.entries()[0].text.find(file.string()), std::string::npos) << log.entries()[0].text;
  EXPECT_NE(log.entries()[0].text.find(c.fault), std::string::npos) << log.entries()[0].text;

  auto aside = asideFiles(tmp.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), c.text) << "the bad file is kept byte for byte";
  EXPECT_NE(log.entries()[0].text.find(aside[0].string()), std::string::npos);

  for (const auto& [k, v] : c.keptInts) EXPECT_EQ(store.getInt(k, -1), v) << k;
  for (const auto& [k, v] : c.keptStrings) EXPECT_EQ(store.getString(k, "?"), v) << k;
  size_t kept = c.keptInts.size() + c.keptStrings.size();

  // What was read is saved back as a sound file, which the next run reads quietly.
  store.close();
  log.clear();
  PreferenceStore again;
  again.open(tmp.path());
  EXPECT_TRUE(log.entries().empty());
  for (const auto& [k, v] : c.keptInts) EXPECT_EQ(again.getInt(k, -1), v) << k;
  EXPECT_EQ(std::filesystem::exists(file), kept > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreferenceStoreBadFile,
    testing::Values(
        BadFile{"Empty", "", {}, {}, "is empty"},
        BadFile{"NotJson",
                "\x7f"
                "ELF\x02\x01",
                {},
                {},
                "is not JSON"},
        BadFile{"NotAnObject", "[1, 2]", {}, {}, "is not a JSON object"},
        BadFile{"ScalarAtTop", "\"vibro\"", {}, {}, "is not a JSON object"},
        // The last value might have been cut short (12 of 123?): it is not taken.
        BadFile{"Truncated",
                R"({"a": 1, "s": "x\"y", "c": 12)",
                {{"a", 1}},
                {{"s", "x\"y"}},
                "is truncated"},
        BadFile{"TruncatedInKey",
                R"({"a": 1, "s": "x", "lev)",
                {{"a", 1}},
                {{"s", "x"}},
                "is truncated"},
        BadFile{"GarbageAfter", R"({"a": 1} trailing)", {{"a", 1}}, {}, "is not JSON"},
        BadFile{
            "WrongTypes",
            R"({"a": 1, "f": 1.5, "n": null, "b": true, "o": {"x": 1}, "l": [1], "big": 4294967296, "s": "ok"})",
            {{"a", 1}},
            {{"s", "ok"}},
            R"("f", "n", "b", "o", "l", "big")"}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST(PreferenceStore, AFolderInPlaceOfTheFileIsMovedAsideToo) {
  TempFolder tmp;
  std::filesystem::create_directory(tmp / PreferenceStore::kFileName);
  Platform::Log::Capture log;
  PreferenceStore store;
  EXPECT_EQ(store.open(tmp.path()), Mode::Owner);
  EXPECT_EQ(log.countContaining("is not a regular file"), 1u);
  EXPECT_EQ(asideFiles(tmp.path()).size(), 1u);
  store.setInt("level", 2);
  EXPECT_TRUE(store.save());
}

TEST(PreferenceStore, ASecondBadFileDoesNotReplaceTheFirstOneKeptAside) {
  TempFolder tmp;
  for (const char* text : {"first", "second"}) {
    writeFile(tmp / PreferenceStore::kFileName, text);
    Platform::Log::Capture log;
    PreferenceStore store;
    store.open(tmp.path());
  }
  std::vector<std::string> texts;
  for (const auto& p : asideFiles(tmp.path())) texts.push_back(readFile(p));
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"first", "second"}));
}

TEST(PreferenceStore, AStrayTemporaryFileIsIgnored) {
  TempFolder tmp;
  writeFile(tmp / PreferenceStore::kFileName, R"({"level": 4})");
  writeFile(tmp / PreferenceStore::kTempName, R"({"level": 5, "half-writ)");
  Platform::Log::Capture log;
  PreferenceStore store;
  store.open(tmp.path());
  EXPECT_EQ(store.getInt("level"), 4);
  EXPECT_TRUE(log.entries().empty());
  EXPECT_FALSE(std::filesystem::exists(tmp / PreferenceStore::kTempName));
}

TEST(PreferenceStore, ASecondOwnerReadsButNeverWrites) {
  TempFolder tmp;
  PreferenceStore owner;
  ASSERT_EQ(owner.open(tmp.path()), Mode::Owner);
  owner.setInt("level", 3);
  owner.save();
  std::string before = readFile(owner.filePath());

  Platform::Log::Capture log;
  {
    PreferenceStore second;
    EXPECT_EQ(second.open(tmp.path()), Mode::ReadOnly);
    EXPECT_EQ(lines(log, LogLevel::Error), 1u);
    EXPECT_EQ(log.countContaining("in use by another corn process"), 1u);
    EXPECT_EQ(second.getInt("level"), 3);
    second.setInt("level", 99);
    EXPECT_EQ(second.getInt("level"), 99);
    EXPECT_TRUE(second.save());
  }
  EXPECT_EQ(readFile(owner.filePath()), before);
  EXPECT_EQ(log.entries().size(), 1u);

  owner.setInt("level", 4);
  EXPECT_TRUE(owner.save());
  owner.close();
  PreferenceStore next;
  EXPECT_EQ(next.open(tmp.path()), Mode::Owner) << "the lock goes with the owner";
  EXPECT_EQ(next.getInt("level"), 4);
}

TEST(PreferenceStore, ASecondOwnerLeavesABadFileWhereItIs) {
  TempFolder tmp;
  PreferenceStore owner;
  owner.open(tmp.path());
  writeFile(tmp / PreferenceStore::kFileName, R"({"a": 1, "b": )");
  Platform::Log::Capture log;
  PreferenceStore second;
  EXPECT_EQ(second.open(tmp.path()), Mode::ReadOnly);
  EXPECT_EQ(second.getInt("a"), 1);
  EXPECT_EQ(log.countContaining("left in place"), 1u);
  EXPECT_TRUE(asideFiles(tmp.path()).empty());
}

TEST(PreferenceStore, AnUnusableFolderGivesAnInMemoryStore) {
  TempFolder tmp;
  writeFile(tmp / "file", "x");
  for (const std::filesystem::path& folder : {tmp / "file" / "sub", std::filesystem::path()}) {
    Platform::Log::Capture log;
    PreferenceStore store;
    EXPECT_EQ(store.open(folder), Mode::Memory);
    EXPECT_EQ(lines(log, LogLevel::Error), 1u) << folder;
    store.setInt("sound", 0);
    EXPECT_EQ(store.getInt("sound", 1), 0);
    EXPECT_TRUE(store.save());
  }
}

TEST(PreferenceStore, RefusesTextThatIsNotUtf8) {
  PreferenceStore store;
  Platform::Log::Capture log;
  store.setString("name", "\xff\xfe");
  store.setInt("\xc3", 1);
  EXPECT_FALSE(store.hasKey("name"));
  EXPECT_FALSE(store.hasKey("\xc3"));
  EXPECT_EQ(lines(log, LogLevel::Error), 2u);
  store.setString("name", "caf\xc3\xa9");
  EXPECT_EQ(store.getString("name"), "caf\xc3\xa9");
}

// Each file operation of a save fails in turn: the store file must hold the
// old or the new values, never anything else; the failure is logged once, and
// the changes are saved by the next save that works.
TEST(PreferenceStore, AFailedSaveKeepsTheOldFileAndTriesAgain) {
  using Op = PreferenceStore::FileOp;
  for (Op failing :
       {Op::OpenTemp, Op::WriteTemp, Op::SyncTemp, Op::CloseTemp, Op::Rename, Op::SyncFolder}) {
    SCOPED_TRACE(static_cast<int>(failing));
    TempFolder tmp;
    PreferenceStore store;
    store.open(tmp.path());
    store.setInt("level", 1);
    ASSERT_TRUE(store.save());
    std::string oldText = readFile(store.filePath());

    Platform::Log::Capture log;
    PreferenceStore::setFaultHookForTests([&](Op op) { return op == failing ? EIO : 0; });
    store.setInt("level", 2);
    EXPECT_FALSE(store.save());
    EXPECT_FALSE(store.save());
    PreferenceStore::setFaultHookForTests(nullptr);
    EXPECT_EQ(lines(log, LogLevel::Error), 1u);
    EXPECT_EQ(log.countContaining("could not save"), 1u);
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_FALSE(std::filesystem::exists(tmp / PreferenceStore::kTempName));
    {
      PreferenceStore reader;  // in this process the lock refuses it: a read-only view
      reader.open(tmp.path());
      int onDisk = reader.getInt("level");
      EXPECT_TRUE(onDisk == 1 || onDisk == 2) << onDisk;
      EXPECT_EQ(onDisk == 1, readFile(store.filePath()) == oldText);
    }

    log.clear();
    EXPECT_TRUE(store.save());
    EXPECT_EQ(log.countContaining("saved"), 1u);
    store.close();
    PreferenceStore reopened;
    reopened.open(tmp.path());
    EXPECT_EQ(reopened.getInt("level"), 2);
  }
}

}  // namespace
