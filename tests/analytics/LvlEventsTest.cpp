/*
 * Checks the events LvlEvents sends when a level starts or finishes, above all the time reported
 * with a finish. Tests raise the static events of LevelController, the component in the scene
 * turns them into reports, and RecordingSdk keeps these with their parameters. The time comes from
 * LocalClock, which the first test overrides so that it can set the moment of each step.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "RecordingSdk.hpp"
#include "analytics/LvlEvents.hpp"
#include "level/LevelController.hpp"
#include "platform/Scene.hpp"
#include "platform/analytics/LocalClock.hpp"

using namespace Platform;
using Corn::LevelSystem::LevelController;

namespace {

// One event to raise at a given moment. A start uses only the level; won and place matter for a
// finish, where the place is expected back as "progress".
struct Step {
  double at;  // seconds on the device clock
  enum { Start, Finish } kind;
  int level;
  bool won = false;
  int place = 0;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  // The last "level_finish": result, time, progress.
  const char* result;
  int time;
  int progress;
};

// Builds the full parameter list of a finish. Level 7 gives number 7, name "Level_7" and count 7,
// while difficulty, loop and random are the same for every level.
EventParams finishParams(int level, const char* result, int time, int progress) {
  std::string name = "Level_" + std::to_string(level);
  return EventParams()
      .add("level_number", level)
      .add("level_name", name)
      .add("level_count", level)
      .add("level_diff", "standart")
      .add("level_loop", 1)
      .add("level_random", false)
      .add("result", result)
      .add("time", time)
      .add("progress", progress);
}

}  // namespace

TEST(LvlEvents, LevelFinishCarriesTheResultAndTheSecondsSinceTheLatestStart) {
  // Fractions are cut off towards zero: 112.9 - 100 gives 12, and a clock set back from 100 to
  // 90.5 gives -9, not -10. With two starts the later one counts, so 13.2 - 10 gives 3. A finish
  // without a start reports 0.
  const Case cases[] = {
      {"level 7 won after 12.9 s",
       {{100.0, Step::Start, 7}, {112.9, Step::Finish, 7, true, 1}},
       "Won",
       12,
       1},
      {"a loss", {{0.0, Step::Start, 3}, {5.5, Step::Finish, 3, false, 2}}, "Lost", 5, 2},
      {"two starts before one finish",
       {{0.0, Step::Start, 4}, {10.0, Step::Start, 4}, {13.2, Step::Finish, 4, true, 1}},
       "Won",
       3,
       1},
      {"clock set back", {{100.0, Step::Start, 2}, {90.5, Step::Finish, 2, true, 1}}, "Won", -9, 1},
      {"no start first", {{50.0, Step::Finish, 9, false, 2}}, "Lost", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The override below captures this variable by reference, so assigning a step's time to it
    // moves the clock the component reads. Steps are offsets from one fixed base time.
    double clock = 0;
    LocalClock::Override at([&] {
      return LocalClock::TimePoint(std::chrono::duration_cast<LocalClock::TimePoint::duration>(
          std::chrono::duration<double>(1.8e9 + clock)));
    });
    Log::Capture log;
    AnalyticsTest::RecordingSdk sdk(log);
    // Each case gets a new scene and component, so a start from an earlier case cannot supply the
    // time for the one without a start.
    Scene scene;
    scene.createObject("analytics")->addComponent<QUOSK::Analytics::LvlEvents>();

    for (const Step& s : c.steps) {
      clock = s.at;
      if (s.kind == Step::Start) {
        LevelController::LevelStarted.raise(s.level);
      } else {
        // The level comes last here, after the result and the place.
        LevelController::LevelFinished.raise(s.won, s.place, s.level);
      }
    }

    // Every level event: one log line, then one report, then one flush.
    ASSERT_EQ(sdk.calls.size(), 2 * c.steps.size());
    ASSERT_EQ(log.entries().size(), c.steps.size());
    for (size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(sdk.calls[2 * i].what, "report");
      EXPECT_EQ(sdk.calls[2 * i].name,
                c.steps[i].kind == Step::Start ? "level_start" : "level_finish");
      // Step i finds i + 1 lines, its own included, so each line is written before its report, and
      // the flush adds none.
      EXPECT_EQ(sdk.calls[2 * i].logLinesBefore, i + 1);
      EXPECT_EQ(sdk.calls[2 * i + 1].what, "flush");
      EXPECT_EQ(sdk.calls[2 * i + 1].logLinesBefore, i + 1);
    }
    const Step& last = c.steps.back();
    // The very last call is the flush, so the report of the final finish is the one before it.
    EXPECT_EQ(sdk.calls[sdk.calls.size() - 2].params,
              finishParams(last.level, c.result, c.time, c.progress));
  }
}

TEST(LvlEvents, LevelStartSendsTheLevelWithItsFixedValues) {
  Log::Capture log;
  AnalyticsTest::RecordingSdk sdk(log);
  Scene scene;
  scene.createObject("analytics")->addComponent<QUOSK::Analytics::LvlEvents>();
  LevelController::LevelStarted.raise(12);
  ASSERT_EQ(sdk.calls.size(), 2u);
  // The level number alone fills three parameters: the number, the name behind "Level_", and the
  // count.
  EXPECT_EQ(sdk.calls[0].params, EventParams()
                                     .add("level_number", 12)
                                     .add("level_name", "Level_12")
                                     .add("level_count", 12)
                                     .add("level_diff", "standart")
                                     .add("level_loop", 1)
                                     .add("level_random", false));
  ASSERT_FALSE(log.entries().empty());
  EXPECT_EQ(log.entries()[0].text,
            "SendEvent:  level_number12 level_nameLevel_12 level_count12 level_diffstandart "
            "level_loop1 level_randomFalse");
}
