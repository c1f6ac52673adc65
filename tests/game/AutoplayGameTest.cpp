// The run tools on the shipped game, through the corn executable as a level
// designer runs it: the bot wins the first level when skilled and loses a
// hard one when not, and a recording is refused once the content it was made
// with has changed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/GameRig.hpp"

namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
  return fs::temp_directory_path() / ("corn-autoplay-" + std::to_string(::getpid()) + "-" + name);
}

int run(const std::string& args, std::string& output) {
  const fs::path out = scratch("out");
  const std::string command = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " +
                              std::string(CORN_BINARY) + " --headless --no-render " + args + " >" +
                              out.string() + " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  output = text.str();
  fs::remove(out);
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
  const fs::path content = scratch("content");
  const fs::path recording = scratch("run.rec");
  fs::remove_all(content);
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
  fs::remove_all(content);
  fs::remove(recording);
}

}  // namespace

TEST(AutoplayGame, AQuietConsoleFoldsRepeatsAndPrintsTheStatsLast) {
  std::string out;
  const fs::path file = scratch("all.log");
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
  fs::remove(file);
}
