// The character in a played scene: obstacles reaching the engaged teeth
// through real contacts (first hit, invincibility, the losing second hit, a
// hit right after a new cob), the teeth's tint and knock-outs, and the
// animation states that follow the level's events.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "feedback/CameraControll.hpp"
#include "platform/Random.hpp"
#include "platform/ui/TextLabel.hpp"
#include "support/GameplayScene.hpp"
#include "ui/ScoreCounter.hpp"

namespace {

using namespace GameplayTest;
using Lines = std::vector<std::string>;
using Platform::Animator;
using Platform::LogLevel;

// Keeps heat out of the tests about hits: with no heating the level does not climb to the
// threshold, so what happens on the additive layer comes from the hit alone.
void noThreshold(LevelController& l) {
  l.heatThreshold = 1.0f;
  l.heatingSpeed = 0.0f;
}

// Layer 0 carries the idle, eat, bite, win and fail states. The state info offers only a hash, so
// callers compare it with the hash of a name.
int currentState(const GameplayScene& game) {
  return game.animator->currentStateInfo(0).shortNameHash;
}

class CharacterControllerTest : public testing::Test {
 protected:
  // Plays the first cob until the first obstacle has hit.
  void playToFirstHit(GameplayScene& game) {
    // An ASSERT that fails here returns from this helper only, and the calling test goes on.
    ASSERT_TRUE(game.appear());
    ASSERT_TRUE(game.play());
    // Empties the recorded lines, so the next take returns just what the hit itself caused.
    game.take();
    ASSERT_TRUE(game.runUntil([&] { return *game.character->WasHit; }, 100));
  }
  // Built before the test body makes its scene, so it also catches what is logged while the level
  // starts.
  Platform::Log::Capture log;
};

TEST_F(CharacterControllerTest, TheFirstHitLiftsTheTeethAndReactsWithoutLosing) {
  GameplayScene game;
  // In a rings string each letter is one ring along the cob: o is an obstacle and s a ring of
  // seeds. Here the obstacle comes first.
  game.addLevel({game.cob({.rings = "os"})});
  game.start(noThreshold);
  playToFirstHit(game);

  // Each touch of an obstacle logs one error line reading hit, and the tests count touches by it.
  EXPECT_EQ(log.count(LogLevel::Error, "hit"), 1u);
  EXPECT_EQ(game.take(), (Lines{"eating 0"})) << "the cob was stopped, nothing lost";
  EXPECT_FALSE(game.teethOn());
  EXPECT_TRUE(game.character->IsInvincible());
  EXPECT_EQ(game.corn()->Score(), 0);
  EXPECT_EQ(game.corn()->particleSystem->particleCount(), 0) << "an obstacle bursts nothing";
  EXPECT_EQ(game.corn()->CurrentState(), CornController::State::Spin) << "the cob keeps turning";
  EXPECT_TRUE(game.hitEffect->isPlaying());
  // The hit sets the tint teeth to full heat at once, while the loose teeth, which can be knocked
  // out, stay untinted.
  for (ToothController* t : game.tintTeeth) EXPECT_EQ(GameplayScene::heatOf(t), 1.0f);
  for (ToothController* t : game.looseTeeth) EXPECT_EQ(GameplayScene::heatOf(t), 0.0f);
  EXPECT_EQ(game.animator->getLayerWeight(1), 1.0f)
      << "a fade starting past its duration sets the full weight at once";
  EXPECT_EQ(game.animator->currentStateInfo(1).shortNameHash, Animator::stringToHash("PreFail"));
  EXPECT_NE(CameraControll::Instance(), nullptr);

  // The tint drops and climbs back to 1 or more over about a third of a second.
  game.step();
  const float next = GameplayScene::heatOf(game.tintTeeth[0]);
  EXPECT_GT(next, 0.0f);
  EXPECT_LT(next, 0.5f);
  ASSERT_TRUE(game.runUntil([&] { return GameplayScene::heatOf(game.tintTeeth[0]) >= 1; }, 20));
  EXPECT_TRUE(game.character->IsInvincible()) << "and half a second more";
  // Half a second is about 25 frames here, so the invincibility must still hold after 24 and be
  // over after 26.
  game.step(24);
  EXPECT_TRUE(game.character->IsInvincible());
  game.step(2);
  EXPECT_FALSE(game.character->IsInvincible());
  // The flag outlives the invincibility, and that is what makes the next touch a losing one.
  EXPECT_TRUE(game.character->WasHit);
  EXPECT_GE(GameplayScene::heatOf(game.tintTeeth[0]), 1.0f) << "the last value stays";
}

TEST_F(CharacterControllerTest, HitsDuringTheInvincibilityOnlyLiftTheTeeth) {
  GameplayScene game;
  game.addLevel({game.cob({.rings = "os"})});
  // The multiplier label's object goes inactive whenever the multiplier restarts.
  auto* counter = game.scene.createObject("score")->addComponent<Corn::UI::ScoreCounter>();
  counter->_multiplierHolder =
      game.scene.createObject("multiplier")->addComponent<Platform::TextLabel>();
  GameObject& label = counter->_multiplierHolder->gameObject();
  game.start(noThreshold);
  playToFirstHit(game);
  EXPECT_FALSE(label.activeSelf());
  // Clears the burst of the first hit, so an effect found playing later could only come from a
  // later one.
  game.hitEffect->stop(true, Platform::ParticleSystemStopBehavior::StopEmittingAndClear);
  game.take();

  // Engaging again while the obstacle is still in the teeth touches it anew.
  for (int again = 0; again < 2; ++again) {
    // Switched on again before each touch, so finding it off afterwards proves that this touch
    // restarted the multiplier.
    label.setActive(true);
    // Lowers the teeth into the obstacle again. Each round therefore records eating 1 from Play
    // and eating 0 from the touch, four lines for the two rounds.
    game.corn()->Play();
    EXPECT_TRUE(game.teethOn());
    game.step();
    EXPECT_FALSE(game.teethOn()) << "touch " << again + 2;
    EXPECT_FALSE(label.activeSelf()) << "the multiplier restarts at every touch";
  }
  EXPECT_EQ(log.count(LogLevel::Error, "hit"), 3u) << "every touch is a hit";
  EXPECT_EQ(game.take(), (Lines{"eating 1", "eating 0", "eating 1", "eating 0"}));
  EXPECT_TRUE(game.character->WasHit);
  EXPECT_FALSE(game.hitEffect->isPlaying()) << "no effects for the later hits";
  EXPECT_EQ(game.corn()->Score(), 0);
}

TEST_F(CharacterControllerTest, ASecondHitAfterTheInvincibilityLosesTheLevel) {
  GameplayScene game;
  // The second obstacle arrives 1.2 s after the first: well after the
  // invincibility. The trailing seeds keep the cob from finishing by score.
  game.addLevel({game.cob({.rings = "o.....os"})});
  game.start(noThreshold);
  playToFirstHit(game);
  game.step();
  game.hitEffect->stop(true, Platform::ParticleSystemStopBehavior::StopEmittingAndClear);
  const float tint = GameplayScene::heatOf(game.tintTeeth[0]);
  // Waits until the character can be hurt again while WasHit is still set, the two conditions for
  // losing.
  ASSERT_TRUE(game.runUntil([&] { return !game.character->IsInvincible(); }, 100));
  game.take();
  game.corn()->Play();
  // Sixty frames are 1.2 s, time enough for the second obstacle to reach the teeth.
  game.step(60);

  EXPECT_EQ(log.count(LogLevel::Error, "hit"), 2u);
  // The order matters: the level is reported finished before the teeth lift, and the cob's end and
  // the level's completion follow.
  EXPECT_EQ(game.take(), (Lines{"eating 1", "LevelFinished 0 2 0", "eating 0",
                                "done 0 cob 0 left 6", "complete 0 0"}));
  EXPECT_FALSE(game.hitEffect->isPlaying()) << "a losing hit plays no effects";
  EXPECT_GE(GameplayScene::heatOf(game.tintTeeth[0]), tint) << "nor tints the teeth again";
  EXPECT_EQ(game.corn(), nullptr);
  EXPECT_EQ(currentState(game), Animator::stringToHash("Fail"));
}

// A hit loses the level only if WasHit is set and the invincibility is over. The new cob clears
// the flag but not the invincibility, so this hit meets neither condition.
TEST_F(CharacterControllerTest, AHitRightAfterANewCobOnlyLiftsTheTeeth) {
  GameplayScene game;
  // The first cob ends 0.17 s after its obstacle; the second cob comes in,
  // and its obstacle reaches the teeth well within the invincibility.
  game.addLevel({game.cob({.rings = "o", .travel = 0.25f}), game.cob({.rings = "o.s"})});
  game.start(noThreshold);
  playToFirstHit(game);
  ASSERT_TRUE(game.runUntil([&] { return game.level->CornIndex() == 1; }, 30));
  // The index changes before the new cob is in place, so the test waits for both before it plays.
  ASSERT_TRUE(game.runUntil([&] { return game.corn()->IsReady(); }, 30));
  EXPECT_FALSE(game.character->WasHit) << "a new cob clears it";
  ASSERT_TRUE(game.character->IsInvincible());
  ASSERT_TRUE(game.play());
  game.take();
  ASSERT_TRUE(game.runUntil([&] { return log.count(LogLevel::Error, "hit") == 2; }, 30));
  EXPECT_TRUE(game.character->IsInvincible());
  EXPECT_EQ(game.take(), (Lines{"eating 0"})) << "no loss";
  // Since nothing was marked, the next hit after the invincibility would count as a first one.
  EXPECT_FALSE(game.character->WasHit) << "the invincible hit marks nothing";
}

TEST_F(CharacterControllerTest, ALostCobKnocksOutTeethAndTheNextCobBringsThemBack) {
  GameplayScene game;
  game.addLevel({game.cob({.rings = "s"})});
  game.start(noThreshold);
  ASSERT_TRUE(game.appear());
  // Which teeth fall out is random. The seed makes the run repeatable, and the bounds below ask
  // for some teeth rather than an exact number.
  Platform::Random::seed(7);
  game.level->Lose();
  const auto& loose = game.looseTeeth;
  const auto hidden = std::count_if(loose.begin(), loose.end(),
                                    [](ToothController* t) { return !GameplayScene::shown(t); });
  EXPECT_GT(hidden, 2);
  EXPECT_LT(hidden, 14);
  // Only the loose teeth may vanish; the tint teeth stay visible even when the level is lost.
  for (ToothController* t : game.tintTeeth) EXPECT_TRUE(GameplayScene::shown(t));

  game.step();
  game.level->ReloadLevel();
  game.step();
  // Reloading must bring back every loose tooth, whether or not it was knocked out, and without
  // any tint.
  for (ToothController* t : loose) {
    EXPECT_TRUE(GameplayScene::shown(t));
    EXPECT_EQ(GameplayScene::heatOf(t), 0.0f);
  }
}

// Walks the base layer through a whole level: Idle before the cob, Eat once it has appeared, Bite
// while it is being eaten, and Eat again when it stops.
TEST_F(CharacterControllerTest, AnimationStatesFollowTheLevel) {
  GameplayScene game;
  game.addLevel({game.cob({.rings = "s"})});
  game.start(noThreshold);
  const auto is = [&](const char* state) {
    return currentState(game) == Animator::stringToHash(state);
  };
  EXPECT_TRUE(is("Idle"));
  ASSERT_TRUE(game.appear());
  EXPECT_TRUE(is("Eat"));
  ASSERT_TRUE(game.play());
  EXPECT_TRUE(is("Bite"));
  game.corn()->Stop();
  EXPECT_TRUE(is("Eat"));
  game.corn()->Play();
  // The only ring is seeds, so the cob finishes by itself; the level then has no current cob and
  // the character shows Win.
  ASSERT_TRUE(game.runUntil([&] { return game.corn() == nullptr; }, 50));
  EXPECT_TRUE(is("Win"));
  game.level->LoadNextCorn();
  EXPECT_TRUE(is("Idle"));
}

TEST_F(CharacterControllerTest, HeatThresholdFadesTheAdditiveLayerInAndOut) {
  GameplayScene game;
  // A long cob without rings has nothing to hit and does not end during the test, so heat alone
  // drives the layer.
  game.addLevel({game.cob({.rings = "", .travel = 100})});
  game.start([](LevelController& l) {
    l.heatingSpeed = 1.0f;
    // The cooling speed is negative because it is a rate of change, so the heat falls once the cob
    // stops.
    l.coolingSpeed = -1.0f;
    l.heatThreshold = 0.2f;
  });
  ASSERT_TRUE(game.appear());
  ASSERT_TRUE(game.play());
  ASSERT_TRUE(game.runUntil([&] { return game.level->Heat() >= 0.2f; }, 30));
  // Read in the frame where the heat first reaches the threshold, so the weight is still near 0;
  // twelve frames later the fade is complete.
  const float early = game.animator->getLayerWeight(1);
  EXPECT_LT(early, 0.2f) << "the fade has just begun";
  game.step(12);
  EXPECT_EQ(game.animator->getLayerWeight(1), 1.0f);
  game.corn()->Stop();
  ASSERT_TRUE(game.runUntil([&] { return game.level->Heat() < 0.2f; }, 60));
  game.step(12);
  EXPECT_EQ(game.animator->getLayerWeight(1), 0.0f);
  // After the fade out the layer is left in its empty state, not merely at weight 0.
  EXPECT_EQ(game.animator->currentStateInfo(1).shortNameHash, Animator::stringToHash("Empty"));
}

}  // namespace
