#include "platform/prefs/PreferenceStore.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "platform/Log.hpp"
#include "platform/prefs/FaultyFiles.hpp"
#include "platform/prefs/PrefsTestSupport.hpp"

namespace {

using Platform::LogLevel;
using Platform::PreferenceStore;
using PrefsTest::FaultyFiles;
using PrefsTest::inodeOf;
using PrefsTest::readFile;
using PrefsTest::TempFolder;
using PrefsTest::writeFile;
using Mode = PreferenceStore::Mode;

// Files next to the store whose names start with "preferences.json.bad-".
std::vector<std::filesystem::path> asideFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (e.path().filename().string().starts_with("preferences.json.bad-"))
      found.push_back(e.path());
  }
  return found;
}

std::vector<std::filesystem::path> temporaries(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (e.path().filename().string().starts_with(PreferenceStore::kTempPrefix))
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
  EXPECT_TRUE(temporaries(tmp.path()).empty());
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
            R"("f", "n", "b", "o", "l", "big")"},
        // Values the parser refuses lose themselves only, and are named for what they are.
        BadFile{"NumberTooLargeForADouble",
                R"({"a": 1, "huge": 1e999, "c": 2})",
                {{"a", 1}, {"c", 2}},
                {},
                "a number too large for a double at byte 17"},
        BadFile{"NotUtf8",
                "{\"a\": 1, \"s\": \"x\xff\", \"c\": 2}",
                {{"a", 1}, {"c", 2}},
                {},
                "a string that is not UTF-8 at byte 14"},
        // Its comma was read, so 12 is whole although the text breaks after it.
        BadFile{"SyntaxErrorAfterANumbersComma",
                R"({"a": 1, "c": 12, !!!})",
                {{"a", 1}, {"c", 12}},
                {},
                "is not JSON"},
        BadFile{"KeyNotUtf8",
                "{\"a\": 1, \"k\xff\": 5, \"PlayerData\": \"{}\", \"c\": 2}",
                {{"a", 1}, {"c", 2}},
                {{"PlayerData", "{}"}},
                "a key that is not UTF-8 at byte 9"},
        BadFile{"LoneSurrogate",
                R"({"s": "\ud800", "t": "ok"})",
                {},
                {{"t", "ok"}},
                "a string with a lone surrogate escape"}),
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
  writeFile(tmp / (std::string(PreferenceStore::kTempPrefix) + "-99-1"),
            R"({"level": 5, "half-writ)");
  Platform::Log::Capture log;
  PreferenceStore store;
  store.open(tmp.path());
  EXPECT_EQ(store.getInt("level"), 4);
  EXPECT_TRUE(log.entries().empty());
  EXPECT_TRUE(temporaries(tmp.path()).empty());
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
    EXPECT_FALSE(second.save()) << "a save that cannot happen is not a success";
    EXPECT_TRUE(second.hasUnsavedChanges());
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

TEST(PreferenceStore, AFifoAtTheStorePathNeitherBlocksNorStays) {
  TempFolder tmp;
  ASSERT_EQ(::mkfifo((tmp / PreferenceStore::kFileName).c_str(), 0600), 0);
  // In a child, so that a blocking open fails the test instead of hanging it.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Platform::Log::Capture log;
    PreferenceStore store;
    bool ok =
        store.open(tmp.path()) == Mode::Owner && log.countContaining("is not a regular file") == 1;
    store.setInt("level", 1);
    ::_exit(ok && store.save() ? 0 : 1);
  }
  int status = 0;
  for (int waited = 0; waited < 500 && ::waitpid(child, &status, WNOHANG) == 0; ++waited) {
    ::usleep(10000);
  }
  if (::waitpid(child, &status, WNOHANG) == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "opening the store blocked on the FIFO";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(std::filesystem::is_regular_file(tmp / PreferenceStore::kFileName));
}

TEST(PreferenceStore, ASymbolicLinkIsFollowedAndItsTargetLeftAlone) {
  TempFolder tmp;
  std::filesystem::create_directory(tmp / "data");
  writeFile(tmp / "elsewhere.json", R"({"level": 3})");
  std::filesystem::create_symlink(tmp / "elsewhere.json",
                                  tmp / "data" / PreferenceStore::kFileName);
  Platform::Log::Capture log;
  PreferenceStore store;
  EXPECT_EQ(store.open(tmp / "data"), Mode::Owner);
  EXPECT_EQ(store.getInt("level"), 3);
  EXPECT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.countContaining("is a symbolic link"), 1u);
  EXPECT_TRUE(asideFiles(tmp / "data").empty());
  store.setInt("level", 4);
  EXPECT_TRUE(store.save());
  EXPECT_EQ(readFile(tmp / "elsewhere.json"), R"({"level": 3})");
}

// An I/O or permission error says nothing about the file: it stays where it
// is, untouched, and the next run that can read it gets every value.
TEST(PreferenceStore, AFileThatCannotBeReadIsLeftInPlaceAndTheRunIsReadOnly) {
  const struct {
    FaultyFiles::Op op;
    int error;
  } cases[] = {
      {FaultyFiles::Op::OpenStore, EIO},
      {FaultyFiles::Op::OpenStore, EMFILE},
      {FaultyFiles::Op::OpenStore, EACCES},
      {FaultyFiles::Op::ReadStore, EIO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.op)) + " " + std::strerror(c.error));
    TempFolder tmp;
    const std::string text = R"({"level": 7})";
    writeFile(tmp / PreferenceStore::kFileName, text);
    FaultyFiles files;
    files.fail(c.op, c.error);
    {
      Platform::Log::Capture log;
      PreferenceStore store(files);
      EXPECT_EQ(store.open(tmp.path()), Mode::ReadOnly);
      EXPECT_EQ(log.entries().size(), 1u);
      EXPECT_EQ(log.countContaining("left as it is"), 1u);
      EXPECT_EQ(log.countContaining(std::strerror(c.error)), 1u);
      store.setInt("level", 0);
      EXPECT_FALSE(store.save());
    }
    EXPECT_EQ(readFile(tmp / PreferenceStore::kFileName), text);
    EXPECT_TRUE(asideFiles(tmp.path()).empty());
    PreferenceStore later;
    EXPECT_EQ(later.open(tmp.path()), Mode::Owner);
    EXPECT_EQ(later.getInt("level"), 7);
  }
}

// The values read from a damaged file reach the disk before the damaged file
// leaves the store's path: a failed save (or a kill) in between costs nothing.
TEST(PreferenceStore, ASaveFailingWhileADamagedFileIsKeptAsideLosesNothing) {
  TempFolder tmp;
  const std::string damaged = R"({"level": 5, "sound": 0, "bad": true)";
  writeFile(tmp / PreferenceStore::kFileName, damaged);
  {
    FaultyFiles files;
    files.fail(FaultyFiles::Op::Rename, EIO);
    Platform::Log::Capture log;
    PreferenceStore store(files);
    store.open(tmp.path());
    EXPECT_EQ(store.getInt("level"), 5);
  }  // the save on closing fails too
  EXPECT_EQ(readFile(tmp / PreferenceStore::kFileName), damaged);
  Platform::Log::Capture log;
  PreferenceStore next;
  next.open(tmp.path());
  EXPECT_EQ(next.getInt("level"), 5);
  EXPECT_EQ(next.getInt("sound", 1), 0);
  // The copy kept aside by the first run serves the second too.
  ASSERT_EQ(asideFiles(tmp.path()).size(), 1u);
  EXPECT_EQ(readFile(asideFiles(tmp.path())[0]), damaged);
  EXPECT_EQ(log.countContaining(asideFiles(tmp.path())[0].string()), 1u);
  next.close();
  PreferenceStore third;
  third.open(tmp.path());
  EXPECT_EQ(third.getInt("level"), 5);
}

TEST(PreferenceStore, AFolderThatCannotBeWrittenSaysSoAndSaveFails) {
  // The lock file cannot be made (read-only file system), or it is left from
  // an earlier run but the folder refuses new files.
  const struct {
    FaultyFiles::Op op;
    int error;
  } cases[] = {{FaultyFiles::Op::OpenLock, EROFS}, {FaultyFiles::Op::CheckWritable, EACCES}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.error));
    TempFolder tmp;
    writeFile(tmp / PreferenceStore::kFileName, R"({"level": 2})");
    FaultyFiles files;
    files.fail(c.op, c.error);
    Platform::Log::Capture log;
    PreferenceStore store(files);
    EXPECT_EQ(store.open(tmp.path()), Mode::ReadOnly);
    EXPECT_EQ(store.getInt("level"), 2);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_NE(log.entries()[0].text.find("the record cannot be saved in that folder"),
              std::string::npos)
        << log.entries()[0].text;
    EXPECT_EQ(log.countContaining("lock"), 0u) << "the lock is not the problem";
    store.setInt("level", 3);
    EXPECT_FALSE(store.save());
    EXPECT_EQ(files.calls(FaultyFiles::Op::OpenTemp), 0);
  }
}

// Without the one-process lock (a file system that has none) two writers may
// save at once; each writes a temporary file of its own, so neither can
// publish the other's half-written file.
TEST(PreferenceStore, TwoWritersWithoutTheLockNeverShareATemporaryFile) {
  TempFolder tmp;
  FaultyFiles filesA, filesB;
  filesA.fail(FaultyFiles::Op::Lock, ENOLCK);
  filesB.fail(FaultyFiles::Op::Lock, ENOLCK);
  Platform::Log::Capture log;
  PreferenceStore a(filesA), b(filesB);
  ASSERT_EQ(a.open(tmp.path()), Mode::Owner);
  ASSERT_EQ(b.open(tmp.path()), Mode::Owner);
  a.setInt("level", 1);
  b.setString("name", std::string(200, 'b'));
  // B saves in full while A is in the middle of writing its file.
  bool bSaved = false;
  filesA.beforeWrite = [&] {
    if (!bSaved) bSaved = b.save();
  };
  a.save();
  ASSERT_TRUE(bSaved);
  nlohmann::json onDisk = nlohmann::json::parse(readFile(tmp / PreferenceStore::kFileName), nullptr,
                                                /*allow_exceptions=*/false);
  ASSERT_FALSE(onDisk.is_discarded()) << readFile(tmp / PreferenceStore::kFileName);
  EXPECT_TRUE(onDisk == nlohmann::json({{"level", 1}}) ||
              onDisk == nlohmann::json({{"name", std::string(200, 'b')}}))
      << onDisk;
  EXPECT_TRUE(temporaries(tmp.path()).empty());
  filesA.beforeWrite = nullptr;
}

// Each file operation of a save fails in turn. After each, the store file holds
// exactly the old text or the new, the values in memory are kept, one line
// says what happened, and the next save once the fault clears lands.
TEST(PreferenceStore, EveryFileOperationOfASaveFailingInTurnLosesNothing) {
  using Op = FaultyFiles::Op;
  const struct {
    Op op;
    int error;
    bool saves;  // the save still lands: the fault is one the store rides out
    LogLevel says;
    const char* line;
  } cases[] = {
      {Op::OpenTemp, ENOSPC, false, LogLevel::Error, "creating the temporary file"},
      {Op::Write, EIO, false, LogLevel::Error, "writing the temporary file"},
      {Op::WriteNothing, 0, false, LogLevel::Error, "the file took no bytes"},
      {Op::ShortWrite, 0, true, LogLevel::Info, nullptr},
      {Op::SyncFile, EIO, false, LogLevel::Error, "flushing the temporary file"},
      {Op::Close, EIO, false, LogLevel::Error, "closing the temporary file"},
      {Op::Rename, EACCES, false, LogLevel::Error, "renaming it over the store"},
      {Op::SyncFolder, EIO, true, LogLevel::Warning, "may not survive a power cut"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.op));
    TempFolder tmp;
    FaultyFiles files;
    PreferenceStore store(files);
    store.open(tmp.path());
    store.setInt("level", 1);
    ASSERT_TRUE(store.save());
    const std::string oldText = readFile(store.filePath());

    Platform::Log::Capture log;
    files.fail(c.op, c.error);
    store.setInt("level", 2);
    store.setString("padding", std::string(64, 'p'));
    EXPECT_EQ(store.save(), c.saves);
    store.setInt("level", 3);
    EXPECT_EQ(store.save(), c.saves);
    files.fail(Op::None, 0);
    if (c.line) {
      EXPECT_EQ(log.entries().size(), 1u);
      EXPECT_EQ(lines(log, c.says), 1u);
      EXPECT_EQ(log.countContaining(c.line), 1u);
    } else {
      EXPECT_TRUE(log.entries().empty());
    }
    EXPECT_EQ(store.getInt("level"), 3);
    EXPECT_TRUE(temporaries(tmp.path()).empty());
    std::string onDisk = readFile(store.filePath());
    if (c.saves) {
      EXPECT_NE(onDisk.find("\"level\": 3"), std::string::npos) << onDisk;
    } else {
      EXPECT_EQ(onDisk, oldText);
      EXPECT_TRUE(store.hasUnsavedChanges());
    }

    log.clear();
    EXPECT_TRUE(store.save());
    EXPECT_EQ(log.countContaining("saved"), c.saves ? 0u : 1u);
    store.close();
    PreferenceStore reopened;
    reopened.open(tmp.path());
    EXPECT_EQ(reopened.getInt("level"), 3);
    EXPECT_EQ(reopened.getString("padding").size(), 64u);
  }
}

// Every single-byte change of a store as the game writes it: a member whose
// own bytes (key, value and the separator after it) were not touched is read
// back when it comes before the change, and wherever it is when the change
// puts a byte that is not UTF-8 inside another key or string.
TEST(PreferenceStore, EverySingleByteChangeLosesNoMemberItDidNotTouch) {
  TempFolder tmp;
  {
    PreferenceStore store;
    store.open(tmp.path());
    store.setInt("sound", 1);
    store.setInt("vibro", -250);
    store.setString("PlayerData", R"({"level":3,"money":120})");
    store.setString("name", "corn");
    ASSERT_TRUE(store.save());
  }
  const std::string text = readFile(tmp / PreferenceStore::kFileName);
  PreferenceStore::Values original;
  ASSERT_EQ(PreferenceStore::parseFileText(text, original), "");
  ASSERT_EQ(original.size(), 4u);
  // Each member's bytes, from its key's opening quote to its separator, and
  // the bytes inside its key and string value.
  struct Span {
    std::string key;
    size_t begin, end;                               // [begin, end]
    std::vector<std::pair<size_t, size_t>> strings;  // contents, [first, last)
  };
  std::vector<Span> spans;
  for (const auto& [key, value] : original) {
    const size_t begin = text.find("\"" + key + "\"");
    ASSERT_NE(begin, std::string::npos) << key;
    Span span{key, begin, 0, {{begin + 1, begin + 1 + key.size()}}};
    size_t at = text.find(':', begin + key.size() + 2) + 1;
    while (text[at] == ' ' || text[at] == '\n') ++at;
    if (text[at] == '"') {
      size_t close = at + 1;
      while (text[close] != '"') close += text[close] == '\\' ? 2 : 1;
      span.strings.push_back({at + 1, close});
      at = close + 1;
    }
    span.end = text.find_first_of(",}", at);
    spans.push_back(span);
  }
  size_t checked = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    for (int b = 0; b < 256; ++b) {
      if (static_cast<char>(b) == text[i]) continue;
      std::string changed = text;
      changed[i] = static_cast<char>(b);
      PreferenceStore::Values read;
      PreferenceStore::parseFileText(changed, read);
      // Inside a key or string, away from an escape, with a byte that
      // cannot start UTF-8 here (the text around it is ASCII).
      bool inString = false;
      for (const Span& s : spans) {
        for (auto [first, last] : s.strings) inString = inString || (i >= first && i < last);
      }
      const bool escape = text[i] == '\\' || (i > 0 && text[i - 1] == '\\');
      const bool notUtf8 = b >= 0x80 && inString && !escape;
      for (const Span& s : spans) {
        if (i >= s.begin && i <= s.end) continue;  // its own bytes
        if (i < s.begin && !notUtf8) continue;     // after a break, nothing is promised
        ++checked;
        const auto it = read.find(s.key);
        ASSERT_TRUE(it != read.end() && it->second == original.at(s.key))
            << "byte " << i << " set to " << b << " lost \"" << s.key << "\" in:\n"
            << changed;
      }
    }
  }
  EXPECT_GT(checked, 10000u);
}

}  // namespace
