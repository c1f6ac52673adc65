// The determinism check (scripts/determinism and CTest in every tree, the
// aarch64 and WebAssembly trees included, which have no desktop host): builds
// the game scene from a content folder, replays a recording into it through
// the same undrawn run loop as `corn --headless --no-render --replay`, and
// compares the event log byte for byte with a kept one. Every processor gives
// the same log: the physics library is built from source with the same float
// flags everywhere.
//
//   corn-replay-check CONTENT RECORDING EXPECTED_EVENTS OUTPUT_EVENTS
//
// Exit 0 when the logs agree, 1 when they differ (the first differing line is
// printed), 2 when something cannot be read.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "analytics/AddAnalytics.hpp"
#include "game/GameScene.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/tools/ContentHash.hpp"
#include "game/tools/RunTools.hpp"
#include "game/tools/UndrawnRun.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/prefs/Preferences.hpp"
#include "progress/PlayerStatistics.hpp"

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The kept recording is there to cover a level's every ending: its log must
// hold a won level, then a lost one, then that level reloaded and won.
bool coversEveryEnding(const std::string& log) {
  std::istringstream in(log);
  std::string line;
  bool wonBefore = false;
  std::optional<int> lost;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string frame, kind;
    int level = 0, won = 0;
    if (!(words >> frame >> kind >> level >> won) || kind != "complete") continue;
    if (won && lost && level == *lost) return true;
    if (won && !lost) wonBefore = true;
    if (!won && wonBefore) lost = level;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: corn-replay-check CONTENT RECORDING EXPECTED OUTPUT\n");
    return 2;
  }
  const std::string folder = argv[1], recordingPath = argv[2], expected = argv[3], output = argv[4];
  Game::GameContent content;
  Game::ContentProblems problems;
  Game::loadContent(folder, content, problems);
  if (!problems.empty()) {
    for (const std::string& line : problems.lines()) std::fprintf(stderr, "%s\n", line.c_str());
    return 2;
  }
  if (!coversEveryEnding(readAll(expected))) {
    std::fprintf(stderr,
                 "corn-replay-check: %s does not hold a won level, a lost one and that one "
                 "reloaded and won (scripts/determinism --update records both anew)\n",
                 expected.c_str());
    return 1;
  }
  Game::InputRecording recording;
  std::string error;
  if (!Game::RunTools::readReplay(recordingPath, recording, error)) {
    std::fprintf(stderr, "corn-replay-check: %s\n", error.c_str());
    return 2;
  }
  // As the executable runs an undrawn replay: the recording's seed and frame
  // time, the default window's size, the record in memory.
  Platform::Random::seed(recording.seed);
  Game::RunIdentity id;
  id.seed = recording.seed;
  id.frameTime = recording.frameTime;
  id.contentHash = Game::hashContentFolder(folder);
  id.record = Platform::Preferences::getString(QUOSK::PlayerStats::PlayerStatistics::DataKey);
  Game::ToolOptions options;
  options.replayPath = recordingPath;
  options.eventLogPath = output;
  Game::RunTools tools;
  {
    Platform::Scene scene;
    Game::buildGameScene(scene, content);
    Game::addAnalytics(scene);
    if (!tools.open(options, id, recording, error)) {
      std::fprintf(stderr, "corn-replay-check: %s\n", error.c_str());
      return 2;
    }
    Game::UndrawnRun run;
    run.frameTime = recording.frameTime;
    Game::runUndrawn(scene, tools, run);
    if (!tools.finish(error)) {
      std::fprintf(stderr, "corn-replay-check: %s\n", error.c_str());
      return 2;
    }
  }
  const std::string want = readAll(expected), got = readAll(output);
  if (want == got) return 0;
  std::istringstream a(want), b(got);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, la));
    const bool moreB = static_cast<bool>(std::getline(b, lb));
    if (!moreA && !moreB) break;
    if (la != lb || moreA != moreB) {
      std::fprintf(stderr, "corn-replay-check: line %d differs:\n  kept:   %s\n  replay: %s\n",
                   line, moreA ? la.c_str() : "(end)", moreB ? lb.c_str() : "(end)");
      break;
    }
  }
  return 1;
}
