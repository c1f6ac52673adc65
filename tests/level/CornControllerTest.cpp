// The cob's phases in a played scene: appearing, accelerating, spinning and
// travelling, decelerating, done by score or by reaching its end, and the
// teeth engaging and lifting with Play and Stop. The drill follows along.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/GameplayScene.hpp"

namespace {

using namespace GameplayTest;
using Lines = std::vector<std::string>;
using State = CornController::State;

// What the cob looked like when it reported itself done.
struct DoneSnapshot {
  // The numbers start at -1, which no finished cob reports, so a snapshot that was never filled
  // cannot pass for a real score of 0.
  bool done = false;
  int score = -1;
  bool atEnd = false;
  int particles = -1;
};

// The values are read inside the callback because the level may replace a finished cob, and
// game.corn() could then be another one. Both arguments are captured by reference and must outlive
// the last event. The position is compared exactly, so atEnd needs the cob to land on endOffset
// and not just near it.
void recordDone(GameplayScene& game, DoneSnapshot& snapshot) {
  game.level->onCornDone.subscribe([&game, &snapshot](bool) {
    CornController* c = game.corn();
    snapshot.done = true;
    snapshot.score = c->Score();
    snapshot.atEnd = c->Transform()->position() == c->endOffset;
    snapshot.particles = c->particleSystem->particleCount();
  });
}

TEST(CornControllerTest, AppearTakesWholePhysicsStepsAndLandsOnTheStartPosition) {
  struct Case {
    float appearTime;
    uint64_t steps;
  };
  for (Case c : {Case{0.1f, 5}, Case{0.11f, 6}, Case{0.02f, 1}, Case{0.5f, 25}}) {
    SCOPED_TRACE("appear time " + std::to_string(c.appearTime));
    GameplayScene game;
    game.addLevel({game.cob({.appearTime = c.appearTime})});
    game.start(noThreshold);
    game.step();
    CornController* cob = game.corn();
    EXPECT_EQ(cob->RotationAngle(), 0.0f);
    uint64_t ticksAtAppeared = 0;
    // The tick is noted in the event itself, so any step that runUntil takes after it does not
    // enter the count.
    cob->onAppeared.subscribe([&] { ticksAtAppeared = game.scene.time().physicsTickCount; });
    const uint64_t before = game.scene.time().physicsTickCount;
    cob->Appear();
    EXPECT_FALSE(game.teethOn()) << "the teeth are lifted while the cob comes in";
    // Appear moves the cob at once: no step has run since the call, and it already stands at its
    // pre-start position.
    EXPECT_EQ(cob->Transform()->position(), cob->preStartOffset);
    ASSERT_TRUE(game.runUntil([&] { return cob->IsReady(); }));
    EXPECT_EQ(ticksAtAppeared - before, c.steps);
    EXPECT_EQ(cob->Transform()->position(), cob->startOffset);
    EXPECT_EQ(cob->CurrentState(), State::None) << "it waits for Play";
    EXPECT_EQ(cob->RotationAngle(), 0.0f);
  }
}

// Stop reports the lifted teeth straight away but leaves the running acceleration alone. When that
// ends, the cob goes over to Spin and engages the teeth as if Stop had not been called, hence
// "eating 0" first and "eating 1" later.
TEST(CornControllerTest, StopDuringTheAccelerationStillEngagesTheTeethAtFullSpin) {
  GameplayScene game;
  game.addLevel({game.cob()});
  game.start(noThreshold);
  ASSERT_TRUE(game.appear());
  // Taking the lines also clears them, so the comparisons below see only what Play and Stop add.
  game.take();
  CornController* cob = game.corn();
  cob->Play();
  game.step(2);
  EXPECT_EQ(cob->CurrentState(), State::Acceleration);
  EXPECT_GT(cob->RotationAngle(), 0.0f);
  cob->Stop();
  EXPECT_EQ(game.take(), (Lines{"eating 0"}));
  EXPECT_EQ(cob->CurrentState(), State::Acceleration) << "Stop does not cancel the acceleration";
  ASSERT_TRUE(game.runUntil([&] { return cob->CurrentState() == State::Spin; }, 10));
  EXPECT_TRUE(game.teethOn());
  EXPECT_EQ(game.level->State(), CornState::Spin);
  EXPECT_EQ(game.take(), (Lines{"eating 1"}));
}

TEST(CornControllerTest, PlayWhileSpinningEngagesAtOnceWithoutANewAcceleration) {
  GameplayScene game;
  // With no rings there is nothing to eat, and a travel of 10 keeps the end out of reach, so the
  // cob cannot finish while the test looks at its spin.
  game.addLevel({game.cob({.rings = "", .travel = 10})});
  game.start(noThreshold);
  ASSERT_TRUE(game.appear());
  ASSERT_TRUE(game.play());
  game.corn()->Stop();
  EXPECT_FALSE(game.teethOn());
  EXPECT_EQ(game.level->State(), CornState::Idle);
  game.step(3);
  EXPECT_EQ(game.corn()->CurrentState(), State::Spin) << "a spinning cob keeps spinning";
  // RotationAngle is the turn of a single tick and not a running total: 90 degrees a second over
  // 0.02 s gives 1.8 degrees.
  EXPECT_FLOAT_EQ(game.corn()->RotationAngle(), 90.0f * kStep);
  game.take();
  game.corn()->Play();
  // The line is there before any step has run, so Play on a spinning cob acts within the call.
  EXPECT_EQ(game.take(), (Lines{"eating 1"}));
  EXPECT_TRUE(game.teethOn());
  EXPECT_EQ(game.level->State(), CornState::Spin);
  EXPECT_EQ(game.corn()->CurrentState(), State::Spin);
}

// Both rings pass by uneaten, two times six seeds, which is the 12 left over in the log. The level
// still completes, because reaching the end finishes a cob whatever its score.
TEST(CornControllerTest, ASpinningCobTravelsToItsEndWithTheTeethLifted) {
  GameplayScene game;
  game.addLevel({game.cob({.rings = "ss"})});
  game.start(noThreshold);
  ASSERT_TRUE(game.appear());
  ASSERT_TRUE(game.play());
  game.corn()->Stop();
  // This removes the line that Stop wrote. The "eating 0" expected below is therefore a further
  // one, sent on the way to the finish although the teeth were already up.
  game.take();
  DoneSnapshot done;
  recordDone(game, done);
  ASSERT_TRUE(game.runUntil([&] { return done.done; }, 100));
  EXPECT_EQ(game.take(),
            (Lines{"eating 0", "LevelFinished 1 1 0", "done 1 cob 0 left 12", "complete 0 1"}));
  EXPECT_EQ(done.score, 0) << "nothing is eaten with the teeth lifted";
  EXPECT_TRUE(done.atEnd);
  EXPECT_EQ(done.particles, 0);
}

// A false atEnd shows that the last seed finished the cob before its travel ran out, and a true
// one that the end came first.
TEST(CornControllerTest, DoneByScoreOrByTheEndPositionWhicheverComesFirst) {
  struct Case {
    const char* name;
    CobShape shape;
    int score;
    bool atEnd;
  };
  // Each letter is one slice, and a ring of s or p holds six seeds: "sss" has 18, and "ps" has 12.
  // A travel of 0.4 stops the second case after two rings, at 12 of 18. The cob without slices has
  // a total of 0 and a score of 0, yet it must finish by its end position and not by that match.
  const Case cases[] = {
      {"every seed eaten", {.rings = "sss"}, 18, false},
      {"end before the third ring", {.rings = "sss", .travel = 0.4f}, 12, true},
      {"no slices at all", {.rings = "", .travel = 0.2f}, 0, true},
      {"peel sectors count as seeds", {.rings = "ps"}, 12, false},
      {"obstacles are not counted", {.rings = "so"}, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameplayScene game;
    game.addLevel({game.cob(c.shape)});
    game.start(noThreshold);
    ASSERT_TRUE(game.appear());
    ASSERT_TRUE(game.play());
    DoneSnapshot done;
    recordDone(game, done);
    ASSERT_TRUE(game.runUntil([&] { return done.done; }, 200));
    EXPECT_EQ(done.score, c.score);
    EXPECT_EQ(done.atEnd, c.atEnd);
    // The count is taken at the moment of finishing, so the burst of the last seed has to be out
    // by then: 18 seeds make 36 particles.
    EXPECT_EQ(done.particles, 2 * c.score) << "two particles burst from every eaten seed";
  }
}

// The axis gives the direction of travel, and its length scales the speed but not the spin.
// Doubling it moves the cob 0.04 instead of 0.02 a tick, while the turn stays at 1.8 degrees.
TEST(CornControllerTest, RotationAndTravelPerTickAndTheDrillFollowing) {
  struct Case {
    Platform::Vector3 axis;
    float travelPerTick;
  };
  for (Case c : {Case{{1, 0, 0}, kStep}, Case{{2, 0, 0}, 2 * kStep}}) {
    SCOPED_TRACE("axis length " + std::to_string(glm::length(c.axis)));
    GameplayScene game;
    CornController* shape = game.cob({.rings = "", .travel = 3});
    // The axis is changed on the template before the level starts, so that the cob made from it
    // for play already has it.
    shape->rotationAxis = c.axis;
    game.addLevel({shape});
    game.start(noThreshold);
    ASSERT_TRUE(game.appear());
    CornController* cob = game.corn();
    game.step();
    EXPECT_EQ(game.drill->Transform()->position(), cob->startOffset + game.drill->offset)
        << "the drill moved in with the cob";
    const Platform::Quaternion bitBefore = game.bit->localRotation();
    ASSERT_TRUE(game.play());
    game.step(2);
    EXPECT_FLOAT_EQ(cob->RotationAngle(), 90.0f * kStep);
    // Position and rotations are sampled in full spin and compared after exactly one step, which
    // keeps the acceleration out of the figures.
    const Platform::Vector3 p0 = cob->Transform()->position();
    const Platform::Quaternion r0 = cob->Transform()->localRotation();
    const Platform::Quaternion b0 = game.bit->localRotation();
    game.step();
    EXPECT_NEAR(cob->Transform()->position().x - p0.x, c.travelPerTick, 1e-5f);
    // Multiplying by the inverse of the earlier rotation leaves only the turn made in between,
    // however far the cob had turned before. The angle tells how far it turned, not which way.
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(r0) * cob->Transform()->localRotation())),
                90.0f * kStep, 1e-3f);
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(b0) * game.bit->localRotation())),
                90.0f * kStep, 1e-3f)
        << "the bit turns as much as the cob";
    EXPECT_NE(game.bit->localRotation(), bitBefore);
    EXPECT_NEAR(glm::distance(game.drill->Transform()->position(),
                              cob->Transform()->position() + game.drill->offset),
                0.0f, 1e-5f);
  }
}

TEST(CornControllerTest, AfterItsEndTheCobSlowsDownToStill) {
  GameplayScene game;
  CornController* shape = game.cob({.rings = "", .travel = 0.1f});
  game.addLevel({shape});
  game.start(noThreshold);
  // A copy of its own, which no level controller replaces when it is done.
  CornController* cob = game.scene.instantiate(*shape);
  // The level does not run this copy, so the test makes the calls itself and in order: Init hands
  // it the level, Appear brings it in, and Play may follow once it is ready.
  cob->Init(game.level);
  cob->Appear();
  ASSERT_TRUE(game.runUntil([&] { return cob->IsReady(); }));
  cob->Play();
  ASSERT_TRUE(game.runUntil([&] { return cob->CurrentState() == State::Decelleration; }, 50));
  EXPECT_EQ(cob->Transform()->position(), cob->endOffset);
  std::vector<float> angles;
  // The limit of 20 steps keeps a cob that never stops from hanging the test; the zero expected of
  // the last angle then fails instead.
  while (cob->CurrentState() == State::Decelleration && angles.size() < 20) {
    game.step();
    angles.push_back(cob->RotationAngle());
  }
  ASSERT_GE(angles.size(), 5u);
  EXPECT_NEAR(angles[0], 90.0f * kStep, 1e-4f) << "the deceleration curve starts at full speed";
  // The last entry is left out because it belongs to the step that ended the deceleration, and it
  // is checked on its own for zero. With five angles, the loop compares the second to the fourth,
  // each with the one before.
  for (size_t i = 1; i + 1 < angles.size(); ++i) EXPECT_LT(angles[i], angles[i - 1]);
  EXPECT_EQ(angles.back(), 0.0f);
  EXPECT_EQ(cob->CurrentState(), State::None);
  // Slowing down affects the spin alone: the cob must not drift past its end while it still turns.
  EXPECT_EQ(cob->Transform()->position(), cob->endOffset);
}

}  // namespace
