#include <gtest/gtest.h>

#include "platform/HeadlessDriver.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/animator/Animator.hpp"

namespace {

using namespace Platform;

constexpr float kAnimatorFrame = 0.125f;  // exact in binary: weights compare exactly

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = std::make_shared<AnimatorController>();
    c->addLayer("Base");
    c->addState(0, "Idle", 1.0f, true, "idle");
    c->addState(0, "Eat", 2.0f);
    c->addState(0, "Bite", 0.5f, false);
    c->addState(0, "Fast", 1.0f, true, "", 2.0f);
    c->addState(0, "Win", 1.0f);
    c->addLayer("Additive", AnimatorLayerBlending::Additive, 0.0f);
    c->addState(1, "Empty", 1.0f);
    c->addState(1, "PreFail", 1.0f);
    animator = scene.createObject("character")->addComponent<Animator>(c);
  }

  // Weight of a state on a layer now, 0 when it is not in the blend.
  float weight(const char* state, int layer = 0) const {
    for (const auto& w : animator->stateWeights(layer)) {
      if (w.nameHash == Animator::stringToHash(state)) return w.weight;
    }
    return 0.0f;
  }

  static int hash(const char* name) { return Animator::stringToHash(name); }

  Scene scene;
  HeadlessDriver driver{scene, kAnimatorFrame};
  Animator* animator = nullptr;
};

TEST(AnimatorHash, IsThe32BitFnv1aOfTheName) {
  // Published FNV-1a test vectors: the hashes must never change.
  EXPECT_EQ(static_cast<uint32_t>(Animator::stringToHash("")), 0x811c9dc5u);
  EXPECT_EQ(static_cast<uint32_t>(Animator::stringToHash("a")), 0xe40c292cu);
  EXPECT_EQ(static_cast<uint32_t>(Animator::stringToHash("foobar")), 0xbf9cf968u);
  EXPECT_NE(Animator::stringToHash("Idle"), Animator::stringToHash("idle"));
}

TEST_F(AnimatorTest, CrossFadeMovesTheWeightsLinearlyOverAFractionOfTheCurrentStatesLength) {
  animator->play(hash("Idle"));
  animator->crossFade(hash("Eat"), 0.5f);  // half of Idle's 1 second
  struct Row {
    float idle, eat;
    bool fading;
  };
  const Row rows[] = {
      {1.0f, 0.0f, true},   {0.75f, 0.25f, true}, {0.5f, 0.5f, true},
      {0.25f, 0.75f, true}, {0.0f, 1.0f, false},  {0.0f, 1.0f, false},
  };
  for (size_t frame = 0; frame < std::size(rows); ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(weight("Idle"), rows[frame].idle);
    EXPECT_EQ(weight("Eat"), rows[frame].eat);
    EXPECT_EQ(animator->isInTransition(0), rows[frame].fading);
    EXPECT_EQ(animator->currentStateInfo(0).shortNameHash, hash("Eat"));
    driver.step(1);
  }
  EXPECT_EQ(animator->stateWeights(0).size(), 1u);
  // Eat began with the fade: 6 frames of its 2 seconds.
  EXPECT_FLOAT_EQ(animator->currentStateInfo(0).normalizedTime, 6 * kAnimatorFrame / 2);

  // The length counts the state's speed: Fast plays its 1 second in 0.5.
  animator->play(hash("Fast"));
  EXPECT_FLOAT_EQ(animator->currentStateInfo(0).length, 0.5f);
  animator->crossFade(hash("Idle"), 1.0f);
  driver.step(4);
  EXPECT_EQ(weight("Idle"), 1.0f);
  EXPECT_FALSE(animator->isInTransition(0));
}

TEST_F(AnimatorTest, AFadeBegunDuringAFadeStartsFromTheBlendAsItStands) {
  animator->play(hash("Idle"));
  animator->crossFade(hash("Eat"), 0.5f);
  driver.step(2);                            // Idle 0.5, Eat 0.5
  animator->crossFade(hash("Bite"), 0.25f);  // a quarter of Eat's 2 seconds
  driver.step(2);
  EXPECT_EQ(weight("Idle"), 0.25f);
  EXPECT_EQ(weight("Eat"), 0.25f);
  EXPECT_EQ(weight("Bite"), 0.5f);

  // Back to a state still in the blend: it keeps its clock and its weight.
  float idleTime = animator->stateWeights(0)[0].normalizedTime;
  animator->crossFade(hash("Idle"), 2.0f);  // two of Bite's 0.5 seconds
  EXPECT_EQ(weight("Idle"), 0.25f);
  EXPECT_EQ(animator->stateWeights(0)[0].normalizedTime, idleTime);
  driver.step(2);
  EXPECT_FLOAT_EQ(weight("Idle"), 0.25f * 0.75f + 0.25f);
  float sum = 0;
  for (const auto& w : animator->stateWeights(0)) sum += w.weight;
  EXPECT_FLOAT_EQ(sum, 1.0f);

  // More states than a blend holds: the lightest goes, the rest still add up to 1.
  for (const char* s : {"Win", "Fast", "Eat", "Bite"}) {
    animator->crossFade(hash(s), 4.0f);
    driver.step(1);
  }
  EXPECT_LE(animator->stateWeights(0).size(), size_t{Animator::maxBlendedStates});
  sum = 0;
  for (const auto& w : animator->stateWeights(0)) sum += w.weight;
  EXPECT_NEAR(sum, 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, FadesThatChangeNothingAndFadesOfNoLength) {
  animator->play(hash("Eat"));
  driver.step(2);
  animator->crossFade(hash("Eat"), 0.5f);  // already shown in full
  EXPECT_FALSE(animator->isInTransition(0));
  EXPECT_FLOAT_EQ(animator->currentStateInfo(0).normalizedTime, 2 * kAnimatorFrame / 2);

  animator->crossFade(hash("Idle"), 0.5f);  // over 1 second
  driver.step(1);
  animator->crossFade(hash("Idle"), 0.1f);  // already the target: the fade goes on
  driver.step(1);
  EXPECT_EQ(weight("Idle"), 0.25f);

  animator->crossFade(hash("Win"), 0.0f, -1, 0.5f);  // at once, from its middle
  EXPECT_EQ(weight("Win"), 1.0f);
  EXPECT_EQ(animator->stateWeights(0).size(), 1u);
  EXPECT_EQ(animator->currentStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, PlayStartsAStateAtOnceAndItsTimeRunsWithTheSpeeds) {
  animator->play(hash("Bite"));
  animator->speed = 2;
  driver.step(4);  // 0.5 s of game time at double speed: twice the length
  AnimatorStateInfo info = animator->currentStateInfo(0);
  EXPECT_FLOAT_EQ(info.normalizedTime, 2.0f);
  EXPECT_FALSE(info.loop);
  EXPECT_EQ(animator->stateWeights(0)[0].phase, 1.0f);  // holds its last pose

  animator->play(hash("Idle"), 0, 0.25f);
  driver.step(6);  // 0.75 s at double speed
  EXPECT_FLOAT_EQ(animator->currentStateInfo(0).normalizedTime, 1.75f);
  EXPECT_FLOAT_EQ(animator->stateWeights(0)[0].phase, 0.75f);  // loops
  EXPECT_EQ(animator->state(0, animator->stateWeights(0)[0].stateIndex)->pose, "idle");
}

TEST_F(AnimatorTest, LayersAreFoundByTheirStatesAndWeighted) {
  // A state on layer 1 is found without naming the layer.
  animator->play(hash("PreFail"));
  EXPECT_EQ(animator->currentStateInfo(1).shortNameHash, hash("PreFail"));
  EXPECT_EQ(animator->currentStateInfo(0).shortNameHash, hash("Idle"));  // the default

  EXPECT_EQ(animator->getLayerWeight(1), 0.0f);
  animator->setLayerWeight(1, 0.4f);
  animator->setLayerWeight(0, 0.1f);  // the base layer always counts in full
  EXPECT_EQ(animator->getLayerWeight(1), 0.4f);
  EXPECT_EQ(animator->getLayerWeight(0), 1.0f);

  Log::Capture log;
  animator->crossFade(hash("Missing"), 0.2f);
  animator->play(hash("PreFail"), 0);  // not on the base layer
  EXPECT_EQ(log.countContaining("found no such state"), 2u);
  EXPECT_EQ(animator->currentStateInfo(0).shortNameHash, hash("Idle"));
  EXPECT_EQ(animator->getLayerWeight(2), 0.0f);
  EXPECT_FALSE(animator->currentStateInfo(5).valid);
  EXPECT_EQ(log.countContaining("of layer"), 2u);
}

TEST(AnimatorController, RefusesDuplicateStatesAndRepairsBadLengths) {
  AnimatorController c;
  c.addLayer("Base");
  Log::Capture log;
  EXPECT_TRUE(c.addState(0, "Idle", 0.0f));
  EXPECT_FALSE(c.addState(0, "Idle", 1.0f));
  EXPECT_FALSE(c.addState(3, "Eat", 1.0f));
  EXPECT_EQ(log.entries().size(), 3u);
  EXPECT_EQ(c.layers()[0].states[0].length, 1.0f);
  EXPECT_EQ(c.layers()[0].states[0].pose, "Idle");
}

TEST(AnimatorController, HashesThePoseEachStateShows) {
  AnimatorController c;
  c.addLayer("Base");
  c.addState(0, "Idle", 1.0f);
  c.addState(0, "Eat", 1.0f, true, "chew");
  EXPECT_EQ(c.layers()[0].states[0].poseHash, Animator::stringToHash("Idle"));
  EXPECT_EQ(c.layers()[0].states[1].poseHash, Animator::stringToHash("chew"));
}

}  // namespace
