// The run tools on the shipped game, through the corn executable as a level
// designer runs it: the bot wins the first level when skilled and loses a
// hard one when not, and a recording is refused once the content it was made
// with has changed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/GameRig.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;

int run(const std::string& args, std::string& output) {
  CornTest::TempFolder temp;
  const fs::path out = temp / "out";
  const std::string command = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " +
                              std::string(CORN_BINARY) + " --headless --no-render " + args + " >" +
                              out.string() + " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  output = text.str();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// "won" or "lost" for the one level a bot of `skill` plays from `level`.
std::string playOne(int level, float skill, int seed) {
  std::string log;
  const int code = run("--autoplay --autoplay-skill " + std::to_string(skill) + " --seed " +
                           std::to_string(seed) + " --start-level " + std::to_string(level) +
                           " --levels 1 --fixed-dt 0.0166667 --frames 40000 --event-log -",
                       log);
  EXPECT_EQ(code, 0) << log;
  const size_t at = log.find(" complete ");
  if (at == std::string::npos) return "unfinished";
  const size_t eol = log.find('\n', at);
  return log.substr(at, eol - at).ends_with(" 1") ? "won" : "lost";
}

TEST(AutoplayGame, ASkilledBotWinsTheFirstLevelAndAnUnskilledOneLosesAHardOne) {
  EXPECT_EQ(playOne(0, 1.0f, 1), "won");
  // Level 12 is among the hardest of the shipped list (see scripts/balance).
  int losses = 0;
  for (int seed = 1; seed <= 3; ++seed) losses += playOne(11, 0.0f, seed) == "lost" ? 1 : 0;
  EXPECT_GE(losses, 2);
}

TEST(AutoplayGame, ARecordingIsRefusedOnceItsContentHasChanged) {
  CornTest::TempFolder temp;
  const fs::path content = temp / "content";
  const fs::path recording = temp / "run.rec";
  fs::copy(GameTest::shippedContent(), content, fs::copy_options::recursive);
  std::string output;
  ASSERT_EQ(run("--autoplay --frames 120 --content " + content.string() + " --record " +
                    recording.string(),
                output),
            0)
      << output;
  ASSERT_EQ(run("--replay " + recording.string() + " --content " + content.string(), output), 0)
      << output;
  std::ofstream(content / "levels.json", std::ios::app) << "\n";
  EXPECT_EQ(run("--replay " + recording.string() + " --content " + content.string(), output), 2);
  EXPECT_NE(output.find(recording.string() + ": recorded with other content"), std::string::npos)
      << output;
}

}  // namespace

TEST(AutoplayGame, AQuietConsoleFoldsRepeatsAndPrintsTheStatsLast) {
  std::string out;
  CornTest::TempFolder temp;
  const fs::path file = temp / "all.log";
  ASSERT_EQ(run("--autoplay --autoplay-skill 0 --seed 1 --start-level 12 --levels 1 --frames 40000 "
                "--stats --log-level error --log-file " +
                    file.string(),
                out),
            0)
      << out;
  // Only error lines reach the console, each run of "hit" folded.
  EXPECT_EQ(out.find("info:"), std::string::npos) << out;
  EXPECT_NE(out.find("error: hit\nerror: hit (repeated "), std::string::npos) << out;
  const size_t last = out.rfind('\n', out.size() - 2);
  EXPECT_EQ(out.compare(last + 1, 7, "stats: "), 0) << out;
  // The file has every line.
  std::ifstream in(file);
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_NE(kept.str().find("info: "), std::string::npos);
  EXPECT_EQ(kept.str().find("repeated"), std::string::npos);
}

// --watch-content on a copy of the shipped content while the bot plays
// undrawn: a sound change is taken at the next level (the scene built anew,
// the event log going on), a broken one leaves its faults in the log and the
// game playing on. The folder is looked at about once a second of wall time,
// so the run lasts a few seconds.
TEST(AutoplayGame, WatchedContentReloadsBetweenLevelsAndABrokenChangeOnlyReports) {
  CornTest::TempFolder temp;
  const fs::path folder = temp / "watched";
  fs::copy(GameTest::shippedContent(), folder, fs::copy_options::recursive);
  const fs::path events = temp / "watched.events";
  const fs::path out = temp / "watched.out";
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    const std::string content = folder.string(), log = events.string(), file = out.string();
    ::execl(CORN_BINARY, CORN_BINARY, "--headless", "--no-render", "--autoplay", "--watch-content",
            "--content", content.c_str(), "--frames", "100000000", "--event-log", log.c_str(),
            "--log-level", "warning", "--log-file", file.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(child, 0);
  ::sleep(2);
  std::ofstream(folder / "levels.json", std::ios::app) << " ";
  ::sleep(3);
  std::ofstream(folder / "cobs.json") << "{\"levels\": 7}";
  ::sleep(3);
  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  std::ifstream logIn(out);
  std::stringstream log;
  log << logIn.rdbuf();
  EXPECT_NE(log.str().find("info: content: reloaded from " + folder.string()), std::string::npos)
      << log.str();
  EXPECT_NE(log.str().find("warning: cobs.json: levels: unknown key"), std::string::npos)
      << log.str();
  // The new scene logs its level list again, once; the run was still going
  // when it was stopped, so the broken change did not end it.
  std::ifstream eventsIn(events);
  std::string line;
  int lists = 0;
  while (std::getline(eventsIn, line)) lists += line.ends_with(" levels 14") ? 1 : 0;
  EXPECT_EQ(lists, 2);
}
