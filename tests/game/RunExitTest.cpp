// The corn executable's exit status and outputs when the world around it
// fails: a record that cannot be saved, an output that fills up, an output
// that cannot be made, a --levels stop and an exit signal that came before
// the run was ready for it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// corn headless and undrawn with `args`; its status, stdout and stderr in
// `output` (stdout to `stdoutTo` when given).
int corn(const std::string& args, std::string& output, const std::string& stdoutTo = "") {
  CornTest::TempFolder tmp;
  const fs::path out = tmp / "out";
  const std::string command = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null timeout 120 " +
                              std::string(CORN_BINARY) + " --headless --no-render " + args + " >" +
                              (stdoutTo.empty() ? out.string() : stdoutTo) + " 2>" +
                              (tmp / "err").string();
  const int status = std::system(command.c_str());
  output.clear();
  for (const fs::path& file : {out, tmp / "err"}) {
    std::ifstream in(file);
    std::stringstream text;
    if (in) text << in.rdbuf();
    output += text.str();
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The lines corn itself writes (the game's log lines aside).
int corns(const std::string& text) {
  int n = text.starts_with("corn: ") ? 1 : 0;
  for (size_t at = text.find("\ncorn: "); at != std::string::npos;
       at = text.find("\ncorn: ", at + 1)) {
    ++n;
  }
  return n;
}

nlohmann::json savedRecord(const fs::path& data) {
  std::ifstream in(data / "preferences.json");
  const nlohmann::json store = nlohmann::json::parse(in, nullptr, false);
  if (store.is_discarded() || !store.contains("PlayerData")) return nullptr;
  return nlohmann::json::parse(store["PlayerData"].get<std::string>(), nullptr, false);
}

TEST(RunExit, ARunThatCannotSaveItsRecordFailsAndOneInMemoryByChoiceDoesNot) {
  CornTest::TempFolder data;
  std::string output;
  // Another process owns the data folder: this run plays on in memory, and
  // its record is not saved.
  const int lock = ::open((data / "preferences.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(corn("--frames 5 --data-dir " + data.path().string(), output), 1) << output;
  EXPECT_NE(output.find("corn: the record could not be saved in " + data.path().string() +
                        "; this run's progress is lost\n"),
            std::string::npos)
      << output;
  EXPECT_EQ(corns(output), 1) << output;
  ::close(lock);
  EXPECT_EQ(corn("--frames 5 --data-dir " + data.path().string(), output), 0) << output;
  EXPECT_EQ(corns(output), 0) << output;
  // In memory by choice.
  EXPECT_EQ(corn("--frames 5", output), 0) << output;
  EXPECT_EQ(corns(output), 0) << output;
}

TEST(RunExit, AFullOutputStopsTheRunAtOnceWithOneLine) {
  std::string output;
  const std::string play = "--autoplay --seed 1 --fixed-dt 0.0166667 --frames 200000 ";
  EXPECT_EQ(corn(play + "--event-log /dev/full", output), 1) << output;
  EXPECT_NE(
      output.find("corn: /dev/full: a write failed (No space left on device); the run stops\n"),
      std::string::npos)
      << output;
  EXPECT_EQ(corns(output), 1) << output;
  EXPECT_EQ(corn(play + "--event-log -", output, "/dev/full"), 1) << output;
  EXPECT_NE(output.find("corn: the event log's standard output: a write failed (No space left on "
                        "device); the run stops\n"),
            std::string::npos)
      << output;
  EXPECT_EQ(corns(output), 1) << output;
}

TEST(RunExit, ARecordingOutputThatCannotBeMadeIsRefusedBeforeTheRun) {
  std::string output;
  for (const char* path : {"/nonexistent-folder/run.rec", "/dev/full"}) {
    EXPECT_EQ(corn(std::string("--autoplay --frames 100 --record ") + path, output), 2) << path;
    EXPECT_NE(output.find(std::string("corn: ") + path + ": cannot be written\n"),
              std::string::npos)
        << output;
  }
}

TEST(RunExit, LevelsStopsAfterTheLastLevelsRecordIsWritten) {
  CornTest::TempFolder data;
  std::string output;
  ASSERT_EQ(corn("--autoplay --autoplay-skill 1 --seed 1 --fixed-dt 0.0166667 --frames 40000 "
                 "--levels 1 --data-dir " +
                     data.path().string(),
                 output),
            0)
      << output;
  const nlohmann::json record = savedRecord(data.path());
  ASSERT_TRUE(record.is_object()) << output;
  EXPECT_EQ(record["level"], 1) << record.dump();
}

// A signal sent while the launcher still held it blocked is pending when
// corn starts: it ends the run at its first frame, record saved, status 0.
TEST(RunExit, AnExitSignalFromBeforeTheStartEndsTheRunCleanly) {
  CornTest::TempFolder data;
  const std::string dataDir = data.path().string();
  std::vector<std::string> args = {CORN_BINARY, "--headless", "--no-render", "--frames",
                                   "100000000", "--data-dir", dataDir};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  sigset_t blocked, before;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &before), 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setsigmask(&attr, &blocked);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, CORN_BINARY, &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ASSERT_EQ(spawned, 0);
  ::kill(pid, SIGTERM);
  int status = 0;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > giveUp) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      FAIL() << "the signal did not end the run";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(savedRecord(data.path()).is_object());
}

}  // namespace
