// The run tools on the gameplay scene built in code, with the game's
// interface: the bot plays it through pointer input only, a recorded run replays to the same event
// log, and a recording reads back exactly or is refused with one line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/tools/AutoplayBot.hpp"
#include "game/tools/EventLog.hpp"
#include "game/tools/InputRecording.hpp"
#include "game/tools/RunTools.hpp"
#include "platform/FrameTimes.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/input/Input.hpp"
#include "support/GameplayScene.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace GameplayTest;
using Platform::PointerFeed;

struct PlayedRun {
  std::string log;
  Game::InputRecording recording;
  int savedLevel = 0;
};

// One run of `frames` frames over three short levels, the second with
// obstacles: with the bot when `replay` is null (recording its input), or
// replaying `replay`.
PlayedRun playRun(float skill, int frames, const Game::InputRecording* replay = nullptr,
                  Game::AutoplayBot::Strategy strategy = Game::AutoplayBot::Strategy::Bot) {
  Platform::Random::seed(3);
  GameplayScene game;
  game.addLevel({game.cob({.rings = "ssss"})});
  game.addLevel({game.cob({.rings = "ss...o...o...o...o...o...ss", .angularSpeed = 0})});
  game.addLevel({game.cob({.rings = "sss"}), game.cob({.rings = "ss"})});
  game.start();
  game.buildInterface();

  PlayedRun run;
  Game::RunTools tools;
  Game::ToolOptions options;
  options.autoplay = replay == nullptr;
  options.autoplaySkill = skill;
  options.autoplayStrategy = strategy;
  // A folder of its own for each run: tests (and the test runs of other trees)
  // go side by side, and the file is written as the run goes.
  CornTest::TempFolder temp;
  options.recordPath = replay ? "" : (temp / "run.rec").string();
  options.replayPath = replay ? "in-memory" : "";
  Game::RunIdentity id;
  id.seed = 3;
  id.frameTime = kStep;
  std::string error;
  EXPECT_TRUE(tools.open(options, id, replay ? std::optional(*replay) : std::nullopt, error))
      << error;
  Game::EventLog eventLog(Game::EventLog::into(run.log));
  eventLog.attach(game.scene);
  tools.attach(game.scene);
  for (int i = 0; i < frames && !tools.done(); ++i) {
    tools.beforeFrame();
    eventLog.setFrame(tools.frame());
    game.step();
    tools.afterFrame();
    eventLog.endFrame();
  }
  EXPECT_TRUE(tools.finish(error)) << error;
  run.savedLevel = QUOSK::PlayerStats::PlayerStatistics::Level();
  if (!replay) {
    std::ifstream in(options.recordPath);
    EXPECT_TRUE(Game::InputRecording::read(in, run.recording, error)) << error;
  }
  return run;
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(Autoplay, ASkilledBotDodgesTheObstaclesAndWinsEveryLevel) {
  const PlayedRun run = playRun(1.0f, 3000);
  EXPECT_EQ(count(run.log, " hit\n"), 0) << run.log;
  EXPECT_GE(count(run.log, "LevelFinished 1 1"), 4) << run.log;
  EXPECT_EQ(count(run.log, "LevelFinished 0"), 0) << run.log;
  EXPECT_GE(run.savedLevel, 3) << "all three levels passed";
}

TEST(Autoplay, AnUnskilledBotIsHitAndLosesTheLevelWithObstacles) {
  const PlayedRun run = playRun(0.0f, 3000);
  EXPECT_GE(count(run.log, " hit\n"), 1) << run.log;
  EXPECT_GE(count(run.log, "LevelFinished 0 2 1"), 1) << run.log;
}

TEST(Autoplay, MoreSkillIsNeverHitMoreOnTheSameSeed) {
  int previous = 1 << 30;
  // Two passes over the obstacle level, the sanitizer tree's cost kept low.
  for (float skill : {0.0f, 0.5f, 1.0f}) {
    const int hits = count(playRun(skill, 1400).log, " hit\n");
    EXPECT_LE(hits, previous) << "skill " << skill;
    if (skill == 0.0f) {
      EXPECT_GE(hits, 2) << "the unskilled bot is hit";
    }
    previous = hits;
  }
}

TEST(Autoplay, TheDrawOfADecisionDependsOnItsNameOnly) {
  EXPECT_EQ(Game::AutoplayBot::draw(1, 2, 0, 3, 4, 0, 0),
            Game::AutoplayBot::draw(1, 2, 0, 3, 4, 0, 0));
  // Each part of the name moves the draw.
  const float base = Game::AutoplayBot::draw(1, 2, 0, 3, 4, 0, 0);
  for (const float other :
       {Game::AutoplayBot::draw(2, 2, 0, 3, 4, 0, 0), Game::AutoplayBot::draw(1, 3, 0, 3, 4, 0, 0),
        Game::AutoplayBot::draw(1, 2, 1, 3, 4, 0, 0), Game::AutoplayBot::draw(1, 2, 0, 4, 4, 0, 0),
        Game::AutoplayBot::draw(1, 2, 0, 3, 5, 0, 0), Game::AutoplayBot::draw(1, 2, 0, 3, 4, 1, 0),
        Game::AutoplayBot::draw(1, 2, 0, 3, 4, 0, 1)}) {
    EXPECT_NE(other, base);
    EXPECT_GE(other, 0.0f);
    EXPECT_LT(other, 1.0f);
  }
}

// The simple ways people play, on the level with obstacles.
TEST(Autoplay, StrategiesPlayAsTheirNamesSay) {
  using Strategy = Game::AutoplayBot::Strategy;
  // Holding throughout takes the first stone and then rides the cob out with
  // the teeth lifted: one hit each time the obstacle level is played, never a
  // second, so it is never lost.
  const PlayedRun hold = playRun(1.0f, 3000, nullptr, Strategy::HoldThroughout);
  EXPECT_GE(count(hold.log, "complete 1 1"), 2) << hold.log;
  EXPECT_EQ(count(hold.log, " hit\n"), count(hold.log, "complete 1 1")) << hold.log;
  EXPECT_EQ(count(hold.log, "LevelFinished 0"), 0) << hold.log;
  // Never letting go after a hit plays as the skilled bot until then.
  const PlayedRun after = playRun(1.0f, 3000, nullptr, Strategy::HoldAfterHit);
  EXPECT_EQ(after.log, playRun(1.0f, 3000).log);
  // Tapping touches far more often than holding.
  const PlayedRun tap = playRun(1.0f, 3000, nullptr, Strategy::TapEachRow);
  EXPECT_GT(tap.recording.events.size(), 4 * hold.recording.events.size());
  for (Strategy s :
       {Strategy::Bot, Strategy::HoldThroughout, Strategy::TapEachRow, Strategy::HoldAfterHit}) {
    Strategy read = Strategy::Bot;
    EXPECT_TRUE(Game::AutoplayBot::parseStrategy(Game::AutoplayBot::strategyName(s), read));
    EXPECT_EQ(read, s);
  }
  Strategy read = Strategy::Bot;
  EXPECT_FALSE(Game::AutoplayBot::parseStrategy("wiggle", read));
}

TEST(Autoplay, TheEventLogOfALevelFollowsTheLevelControllersOrder) {
  const PlayedRun run = playRun(1.0f, 3000);
  // The first level's lines, frame numbers dropped, repeats of score and
  // heat folded away.
  std::istringstream in(run.log);
  std::vector<std::string> order;
  std::string line;
  while (std::getline(in, line)) {
    const std::string event = line.substr(line.find(' ') + 1);
    const std::string kind = event.substr(0, event.find(' '));
    if (kind == "heat" || kind == "multiplier" || kind == "levels" || kind == "total" ||
        kind == "window") {
      continue;
    }
    if (kind == "score" && !order.empty() && order.back().rfind("score", 0) == 0) {
      order.back() = event;
      continue;
    }
    order.push_back(event);
    if (kind == "complete") break;
  }
  const std::vector<std::string> expected = {"spawned",
                                             "appear",
                                             "LevelStarted 0",
                                             "appeared",
                                             "eating 1",
                                             "score 24",
                                             "eating 0",
                                             "LevelFinished 1 1 0",
                                             "done 1 cob 0 left 0",
                                             "complete 0 1"};
  std::vector<std::string> withoutThresholds;
  for (const std::string& e : order) {
    if (e.rfind("threshold", 0) != 0) withoutThresholds.push_back(e);
  }
  EXPECT_EQ(withoutThresholds, expected) << run.log;
}

TEST(Replay, ARecordedRunReplaysToTheSameEventLogAndRecord) {
  const PlayedRun original = playRun(0.6f, 2500);
  ASSERT_FALSE(original.recording.events.empty());
  const PlayedRun replayed = playRun(0.6f, 100000, &original.recording);
  EXPECT_EQ(replayed.log, original.log);
  EXPECT_EQ(replayed.savedLevel, original.savedLevel);
}

TEST(Replay, ARecordingFromOtherContentOrAnotherRecordIsRefusedSayingWhich) {
  Game::InputRecording recording;
  recording.contentHash = "00000000000000aa";
  recording.record = R"({"level":2})";
  Game::RunIdentity id;
  id.contentHash = "00000000000000bb";
  id.record = recording.record;
  Game::ToolOptions options;
  options.replayPath = "a.rec";
  std::string error;
  Game::RunTools content;
  EXPECT_FALSE(content.open(options, id, recording, error));
  EXPECT_NE(error.find("a.rec: recorded with other content"), std::string::npos) << error;
  id.contentHash = recording.contentHash;
  id.record = R"({"level":3})";
  Game::RunTools record;
  EXPECT_FALSE(record.open(options, id, recording, error));
  EXPECT_NE(error.find("a.rec: recorded from another player record"), std::string::npos) << error;
}

TEST(Recording, WritesAndReadsBackBitForBit) {
  Game::InputRecording r;
  r.seed = 4000000000u;
  r.frameTime = 1.0f / 60.0f;
  r.contentHash = "0123456789abcdef";
  r.record = R"({"level":1,"totalStars":0,"money":0,"lastEarned":0,"keys":0})";
  r.frames = 90;
  r.events = {{1, {PointerFeed::Kind::Down, -1, {270.123456f, 0.1f}}},
              {2, {PointerFeed::Kind::Move, 0, {1e-7f, 959.99994f}}},
              {2, {PointerFeed::Kind::ReleaseAll, 0, {0, 0}}},
              {90, {PointerFeed::Kind::Cancel, 3, {5, 6}}}};
  std::stringstream text;
  r.write(text);
  Game::InputRecording back;
  std::string error;
  ASSERT_TRUE(Game::InputRecording::read(text, back, error)) << error;
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.frameTime, r.frameTime);
  EXPECT_EQ(back.contentHash, r.contentHash);
  EXPECT_EQ(back.record, r.record);
  EXPECT_EQ(back.frames, r.frames);
  EXPECT_EQ(back.events, r.events);
}

struct BadRecording {
  const char* name;
  const char* text;
  const char* error;
};

void PrintTo(const BadRecording& c, std::ostream* os) {
  *os << c.name;
}

class RecordingErrors : public testing::TestWithParam<BadRecording> {};

TEST_P(RecordingErrors, AreOneLineNamingTheLine) {
  std::istringstream in(GetParam().text);
  Game::InputRecording r;
  std::string error;
  EXPECT_FALSE(Game::InputRecording::read(in, r, error));
  EXPECT_EQ(error, GetParam().error);
}

#define HEADER "corn-recording 1\nseed 1\nframe-time 0.02\ncontent-hash ab\nrecord \nframes 10\n"
INSTANTIATE_TEST_SUITE_P(
    Table, RecordingErrors,
    testing::Values(
        BadRecording{"empty", "", "line 0: empty, not a recording"},
        BadRecording{"other", "hello\n", "line 1: not a recording (expected \"corn-recording 1\")"},
        BadRecording{"cut", "corn-recording 1\nseed 1\n", "line 2: ends before \"frame-time\""},
        BadRecording{"seed", "corn-recording 1\nseed -1\n", "line 2: seed is not a 32-bit number"},
        BadRecording{"dt", "corn-recording 1\nseed 1\nframe-time nan\n",
                     "line 3: frame-time is not a number of seconds in (0, 1]"},
        BadRecording{"kind", HEADER "3 jump -1 1 2\n", "line 7: unknown event \"jump\""},
        BadRecording{"position", HEADER "3 down -1 1 inf\n", "line 7: bad position"},
        BadRecording{"signed", HEADER "3 down -1 +1 2\n", "line 7: bad position"},
        BadRecording{"hex", HEADER "3 down -1 0x1p3 2\n", "line 7: bad position"},
        BadRecording{"id", HEADER "3 down -9 1 2\n", "line 7: bad pointer id"},
        BadRecording{"backwards", HEADER "3 down -1 1 2\n2 up -1 1 2\n",
                     "line 8: frames go backwards"},
        BadRecording{"extra", HEADER "3 down -1 1 2 7\n",
                     "line 7: unexpected text after the event"},
        BadRecording{"late", HEADER "11 up -1 1 2\n",
                     "line 7: an event comes after the last frame"},
        BadRecording{
            "cutcount",
            "corn-recording 1\nseed 1\nframe-time 0.02\ncontent-hash ab\nrecord \nframes 54",
            "line 6: ends inside \"frames\" (cut short)"},
        BadRecording{"endless",
                     "corn-recording 1\nseed 1\nframe-time 0.02\ncontent-hash ab\nrecord \n"
                     "frames 18446744073709551615\n",
                     "line 6: frames is more than 100000000"},
        // A cut recording's count is its last event's frame, so the cap
        // holds for every event too.
        BadRecording{"endlessCut",
                     "corn-recording 1\nseed 1\nframe-time 0.02\ncontent-hash ab\nrecord \n"
                     "frames      \n200000000 down 1 2 3\n",
                     "line 7: frame is more than 100000000"}),
    [](const testing::TestParamInfo<BadRecording>& info) { return std::string(info.param.name); });

TEST(FrameTimes, KeepsPercentilesWhenTheReserveFills) {
  Platform::FrameTimes times(8);
  for (int i = 1; i <= 100; ++i) times.record(i / 1000.0);
  EXPECT_EQ(times.frames(), 100u);
  EXPECT_NEAR(times.percentile(50), 0.050, 0.01);
  EXPECT_NEAR(times.percentile(99), 0.099, 0.02);
  EXPECT_NEAR(times.totalSeconds(), 5.05, 1e-9);
}

// --record writes as the run goes: a run killed before its end leaves a file
// that reads as cut short, with every event up to its last frame; a run that
// ends fills in its count.
TEST(Recording, IsWrittenAsTheRunGoesAndAKilledRunsFileReadsAsCutShort) {
  CornTest::TempFolder temp;
  const std::string path = (temp / "as-it-goes.rec").string();
  Platform::Scene scene;
  Platform::Input& input = scene.service<Platform::Input>();
  Game::RunTools tools;
  Game::ToolOptions options;
  options.recordPath = path;
  std::string error;
  ASSERT_TRUE(tools.open(options, Game::RunIdentity{}, std::nullopt, error)) << error;
  tools.attach(scene);
  for (int frame = 1; frame <= 30; ++frame) {
    tools.beforeFrame();
    if (frame == 5) input.touchBegan(2, {10, 20});
    if (frame == 12) input.touchEnded(2, {11, 21});
    scene.tick(kStep);
    tools.afterFrame();
  }
  const auto read = [&] {
    std::ifstream in(path);
    Game::InputRecording r;
    EXPECT_TRUE(Game::InputRecording::read(in, r, error)) << error;
    return r;
  };
  // As a kill would leave it: nothing after the last frame's flush.
  Game::InputRecording killed = read();
  EXPECT_TRUE(killed.cutShort);
  EXPECT_EQ(killed.frames, 12u);
  ASSERT_EQ(killed.events.size(), 2u);
  EXPECT_EQ(killed.events[1].frame, 12u);
  ASSERT_TRUE(tools.finish(error)) << error;
  Game::InputRecording whole = read();
  EXPECT_FALSE(whole.cutShort);
  EXPECT_EQ(whole.frames, 30u);
  EXPECT_EQ(whole.events, killed.events);

  // A file cut in the middle of a line: the part line is not an event.
  std::istringstream cut(HEADER "3 down -1 1 2\n5 up -1 1");
  Game::InputRecording r;
  ASSERT_TRUE(Game::InputRecording::read(cut, r, error)) << error;
  EXPECT_TRUE(r.cutShort);
  EXPECT_EQ(r.frames, 3u);
  EXPECT_EQ(r.events.size(), 1u);
}

TEST(Recording, AnOutputThatCannotBeMadeIsRefusedAtTheStart) {
  for (const char* path : {"/nonexistent-folder/run.rec", "/dev/full"}) {
    Game::RunTools tools;
    Game::ToolOptions options;
    options.recordPath = path;
    std::string error;
    EXPECT_FALSE(tools.open(options, Game::RunIdentity{}, std::nullopt, error)) << path;
    EXPECT_EQ(error, std::string(path) + ": cannot be written");
  }
}

}  // namespace
