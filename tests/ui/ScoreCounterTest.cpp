/*
 * Tests the score display against a real level: seeds eaten in one hold raise a multiplier, the
 * multiplier weighs the points, and a bar and check mark follow the progress of the current cob.
 * Most tests eat seeds through LevelRig, so the level reports the score itself; two raise the
 * score event directly to reach exact values. The expected totals are worked out seed by seed,
 * because a seed that completes a step already counts at the raised multiplier.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LevelRig.hpp"
#include "animation/TweenAppendSequence.hpp"
#include "platform/Log.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/TextLabel.hpp"
#include "ui/ScoreCounter.hpp"

namespace {

using namespace Platform;
using Corn::UI::ScoreCounter;
using QUOSK::Animations::TweenAppendSequence;

constexpr Color kDone{0, 1, 0, 1};

class ScoreCounterTest : public ::testing::Test {
 protected:
  // One level of `cobs` cobs of `seeds` seeds, and the counter's interface
  // with `step` seeds per multiplier step.
  void build(int seeds, int step, int cobs = 1) {
    std::vector<Corn::LevelSystem::CornController*> list;
    for (int i = 0; i < cobs; ++i) list.push_back(rig.cobTemplate(seeds));
    // The counter is wired up while its object is inactive and switched on last, before the level
    // comes alive, so it starts with its fields set and hears the first cob's reports.
    rig.build(list, [&](Corn::LevelSystem::LevelController& level) {
      Scene& s = rig.scene;
      GameObject* ui = s.createObject("score");
      ui->setActive(false);
      counter = ui->addComponent<ScoreCounter>();
      value = s.createObject("value", &ui->transform())->addComponent<TextLabel>();
      GameObject* holder = s.createObject("multiplier", &ui->transform());
      holder->setActive(false);  // hidden while the multiplier is 1
      multiplier = holder->addComponent<TextLabel>();
      // A step's animation shows as the group's start scale, set at once.
      animator = holder->addComponent<TweenAppendSequence>();
      animator->controlableByScript = true;
      animator->hasScale = true;
      animator->_useDefaultClickAnim = false;
      animator->_animationsSequence.resize(1);
      animator->_animationsSequence[0].startScale = {2, 2, 2};
      bar = s.createObject("bar", &ui->transform())->addComponent<Image>();
      check = s.createObject("check", &ui->transform())->addComponent<Image>();
      fire = s.createObject("fire", &ui->transform())->addComponent<ParticleSystem>();
      fire->main.playOnAwake = false;

      counter->scoreValue = value;
      counter->levelController = &level;
      counter->_cornToUpMultiplier = step;
      counter->_multiplierHolder = multiplier;
      counter->_bar = bar;
      counter->_checkMark = check;
      counter->_doneColor = kDone;
      counter->_fireEffect = fire;
      counter->_animator = animator;
      ui->setActive(true);
    });
    ASSERT_EQ(ScoreCounter::Instance(), counter);
  }

  // Whether a multiplier step animation played since the last look.
  bool stepAnimated() {
    // Looking also resets: the scale is set to 7, a value the animation doesn't use, so a 2 at the
    // next call means a new step has played since.
    Transform& t = animator->transform();
    bool played = t.localScale() == Vector3(2, 2, 2);
    t.setLocalScale({7, 7, 7});
    return played;
  }
  // The multiplier as the player sees it: 1 while its label is hidden.
  int shownMultiplier() const {
    // substr(1) drops the leading "x" before the number is read, so "x3" gives 3.
    if (!multiplier->gameObject().activeSelf()) return 1;
    return std::stoi(multiplier->text().substr(1));
  }
  // Raises the level's score event without eating anything. `score` is the cob's running total,
  // not the seeds added since the last report.
  void report(int score) { rig.level->onCornScoreChanged.raise(score); }

  UiTest::LevelRig rig;
  ScoreCounter* counter = nullptr;
  TextLabel* value = nullptr;
  TextLabel* multiplier = nullptr;
  TweenAppendSequence* animator = nullptr;
  Image* bar = nullptr;
  Image* check = nullptr;
  ParticleSystem* fire = nullptr;
};

TEST_F(ScoreCounterTest, OneHoldRaisesTheMultiplierEveryStepUpToFive) {
  build(40, 3);
  EXPECT_EQ(bar->fillAmount(), 0.0f);
  rig.hold();
  int total = 0;
  for (int k = 1; k <= 18; ++k) {
    rig.eat(1);
    // With a step of 3, seed 3 brings 2 and seed 12 brings 5; at seed 15 the sum would be 6 and is
    // held at 5.
    const int m = std::min(1 + k / 3, ScoreCounter::maxMultiplier);
    total += m;  // the seed completing a step counts at the new value
    EXPECT_EQ(counter->CurScore(), total) << k;
    EXPECT_EQ(value->text(), std::to_string(total)) << k;
    EXPECT_EQ(shownMultiplier(), m) << k;
    if (m > 1) {
      EXPECT_EQ(multiplier->text(), std::string("x").append(std::to_string(m))) << k;
    }
    // At seeds 15 and 18 a step is complete too, but the multiplier is at its limit, so no
    // animation may play.
    EXPECT_EQ(stepAnimated(), k % 3 == 0 && 1 + k / 3 <= 5) << k;
    EXPECT_EQ(fire->isPlaying(), m == 5) << k;
  }
}

TEST_F(ScoreCounterTest, ReleaseForgetsSeedsTowardTheNextStepButKeepsTheMultiplier) {
  build(40, 3);
  rig.hold();
  rig.eat(2);
  rig.release();
  ASSERT_FALSE(rig.eating);
  rig.hold();
  rig.eat(1);  // three seeds, but not in one hold
  EXPECT_EQ(shownMultiplier(), 1);
  rig.eat(2);
  EXPECT_EQ(shownMultiplier(), 2);
  // Four seeds count 1 point each; the fifth is the third of the second hold, raises the
  // multiplier and counts 2, which makes 6.
  EXPECT_EQ(counter->CurScore(), 1 + 1 + 1 + 1 + 2);

  rig.release();
  rig.hold();
  rig.eat(1);
  EXPECT_EQ(shownMultiplier(), 2);
  EXPECT_EQ(counter->CurScore(), 6 + 2);
}

TEST_F(ScoreCounterTest, ObstacleHitRestartsTheMultiplierAndKeepsTheTotal) {
  build(40, 2);
  rig.hold();
  // A step of 2 reaches the limit of 5 at the eighth seed, so the fire is burning when the
  // obstacle is hit.
  rig.eat(8);
  ASSERT_EQ(shownMultiplier(), 5);
  ASSERT_TRUE(fire->isEmitting());
  const int total = counter->CurScore();

  Log::Capture log;
  rig.hitObstacle();
  EXPECT_TRUE(log.contains(LogLevel::Error, "hit"));
  EXPECT_EQ(shownMultiplier(), 1);
  EXPECT_FALSE(multiplier->gameObject().activeSelf());
  EXPECT_FALSE(fire->isEmitting());
  EXPECT_EQ(counter->CurScore(), total);
  EXPECT_FALSE(rig.eating);  // the first hit lifts the teeth

  rig.hold();
  rig.eat(1);
  // The first seed after the hit is worth 1 point, which shows that the multiplier really
  // restarted and not just its label.
  EXPECT_EQ(counter->CurScore(), total + 1);
}

TEST_F(ScoreCounterTest, AReportTakesAtMostOneStepAndDropsTheExcess) {
  build(40, 3);
  report(5);  // five seeds at once: one step, the two over it are dropped
  EXPECT_EQ(shownMultiplier(), 2);
  // The step is taken before the points are added, so the five seeds count at 2 and give 10.
  EXPECT_EQ(counter->CurScore(), 10);
  report(6);
  EXPECT_EQ(shownMultiplier(), 2);
  EXPECT_EQ(counter->CurScore(), 12);
  // Report 6 left one seed toward the step; two more make three, so the multiplier becomes 3 and
  // adds 2 * 3 to 12.
  report(8);
  EXPECT_EQ(shownMultiplier(), 3);
  EXPECT_EQ(counter->CurScore(), 18);
}

TEST_F(ScoreCounterTest, BarIsFullFromTenEleventhsAndTheCheckMarkTurnsNearTheEnd) {
  // A step of 1000 is out of reach, so the multiplier stays out of this test.
  build(100, 1000);
  struct Case {
    int score;
    float fill;
    bool done;
  };
  // The fill is 1.1 times the eaten share, held at 1: 50 of 100 gives 0.55, and 91 would give
  // 1.001. The check mark turns between 89 and 90 seeds.
  for (Case c : {Case{50, 0.55f, false}, Case{89, 0.979f, false}, Case{90, 0.99f, true},
                 Case{91, 1.0f, true}, Case{100, 1.0f, true}}) {
    report(c.score);
    EXPECT_NEAR(bar->fillAmount(), c.fill, 1e-5f) << c.score;
    EXPECT_EQ(check->color(), c.done ? kDone : Colors::white) << c.score;
  }
}

TEST_F(ScoreCounterTest, NextCobOfTheLevelRestartsTheBarAndKeepsTheTotal) {
  build(3, 2, 2);
  auto* first = rig.cob();
  rig.hold();
  rig.eat(3);  // the cob is done; the next one is loaded and reports 0
  ASSERT_NE(rig.cob(), first);
  // With a step of 2 the three seeds count 1, 2 and 2. The zero reported by the next cob must not
  // touch this total.
  EXPECT_EQ(counter->CurScore(), 1 + 2 + 2);
  EXPECT_EQ(bar->fillAmount(), 0.0f);
  EXPECT_EQ(check->color(), kDone);  // only ResetScore whitens it
  EXPECT_EQ(shownMultiplier(), 2);

  rig.driver.step(2);
  rig.hold();
  rig.eat(1);
  EXPECT_EQ(counter->CurScore(), 5 + 2);
  // One of the new cob's three seeds, times the 1.1 of the bar. The first cob's seeds no longer
  // count here.
  EXPECT_NEAR(bar->fillAmount(), 1.1f / 3.0f, 1e-6f);
}

TEST_F(ScoreCounterTest, ResetScoreClearsEverythingTheLevelShowed) {
  build(10, 2);
  rig.hold();
  // Nine of ten seeds: enough for multiplier 5 and the done colour, while the cob isn't finished
  // and the level doesn't move on by itself.
  rig.eat(9);
  ASSERT_EQ(shownMultiplier(), 5);
  ASSERT_EQ(check->color(), kDone);
  counter->ResetScore();
  EXPECT_EQ(counter->CurScore(), 0);
  EXPECT_EQ(value->text(), "0");
  EXPECT_EQ(bar->fillAmount(), 0.0f);
  EXPECT_EQ(check->color(), Colors::white);
  EXPECT_EQ(shownMultiplier(), 1);
  EXPECT_FALSE(fire->isEmitting());
}

}  // namespace
