#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "animation/AnimationSettingsObject.hpp"
#include "animation/TweenAppendSequence.hpp"
#include "platform/HeadlessDriver.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

using namespace Platform;
using QUOSK::Animations::AnimationSettingsObject;
using QUOSK::Animations::TweenAppendSequence;
using Anim = TweenAppendSequence::Animations;
using Group = TweenAppendSequence::AnimationsSimultanious;
using Type = TweenAppendSequence::AnimTypes;

namespace {

Anim entry(Type type, Vector3 to, float duration, float delay = 0) {
  Anim a;
  a.animType = type;
  a.Ease = Ease::Linear;
  a.changeVector = to;
  a.duration = duration;
  a.delay = delay;
  return a;
}

Group group(std::vector<Anim> entries) {
  Group g;
  g.animationsSimultanious = std::move(entries);
  return g;
}

// Runs a function from its frame tick once, to create things in the middle of
// a frame, after the library's update of the previous frame and before the
// next one.
class InFrame : public Component {
 public:
  std::function<void()> run;

 protected:
  void update() override {
    if (!run) return;
    auto f = std::move(run);
    run = nullptr;
    f();
  }
};

// Frames of 0.1 s. A player made between frames has its creation before the
// library's first update; one made from a frame tick (inFrame) after it.
class PlayerTest : public ::testing::Test {
 protected:
  Scene scene;
  HeadlessDriver driver{scene, 0.1f};
  Tweens& tweens = scene.service<Tweens>();

  TweenAppendSequence* make(const std::function<void(TweenAppendSequence&)>& author,
                            bool interfaceElement = false) {
    GameObject* go = scene.createObject("player");
    go->setActive(false);
    if (interfaceElement) {
      go->addComponent<RectTransform>();
      go->addComponent<Image>();
    }
    auto* p = go->addComponent<TweenAppendSequence>();
    p->_useDefaultClickAnim = false;
    author(*p);
    go->setActive(true);
    return p;
  }

  TweenAppendSequence* makeInFrame(const std::function<void(TweenAppendSequence&)>& author) {
    TweenAppendSequence* made = nullptr;
    auto* host = scene.createObject("host")->addComponent<InFrame>();
    host->run = [&] { made = make(author); };
    driver.step();
    return made;
  }
};

Transform& tf(TweenAppendSequence* p) {
  return p->transform();
}

TEST_F(PlayerTest, StandardValuesTakenFromTheObjectWhenZeroAndSnappedToOnEveryEnable) {
  struct Case {
    Vector3 authoredPos, authoredScale, expectedPos, expectedScale;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {2, 2, 2}},
      {{1, 2, 3}, {3, 3, 3}, {1, 2, 3}, {3, 3, 3}},
  };
  for (const Case& c : cases) {
    auto* p = make([&](TweenAppendSequence& s) {
      s._stdPos = c.authoredPos;
      s._stdScale = c.authoredScale;
      tf(&s).setLocalPosition({5, 0, 0});
      tf(&s).setLocalScale({2, 2, 2});
      tf(&s).setLocalEulerAngles({0, 0, 30});
    });
    EXPECT_EQ(tf(p).localPosition(), c.expectedPos);
    EXPECT_EQ(tf(p).localScale(), c.expectedScale);
    EXPECT_NEAR(tf(p).localEulerAngles().z, 30.0f, 1e-3f);  // zero rotation: the object's
    p->gameObject().setActive(false);
    tf(p).setLocalPosition({9, 9, 9});
    tf(p).setLocalScale({7, 7, 7});
    tf(p).setLocalEulerAngles({0, 0, 0});
    p->gameObject().setActive(true);
    EXPECT_EQ(tf(p).localPosition(), c.expectedPos);
    EXPECT_EQ(tf(p).localScale(), c.expectedScale);
    EXPECT_NEAR(tf(p).localEulerAngles().z, 30.0f, 1e-3f);
  }
}

// Copies of a template take its authored values and share its assets: the
// copies' play list is the asset's own, not a copy of it.
TEST_F(PlayerTest, CopiesOfATemplateShareItsAssets) {
  auto asset = std::make_shared<AnimationSettingsObject>(
      AnimationSettingsObject::List{group({entry(Type::scale, {3, 3, 3}, 1.0f)})});
  GameObject* original = scene.createTemplate("template");
  auto* t = original->addComponent<TweenAppendSequence>();
  t->_useDefaultClickAnim = true;
  t->_defaultClickAnim = asset;
  t->_useViaObjectAnim = true;
  t->_animationViaObject = asset;
  t->_clickAnim = group({entry(Type::rotation, {}, 1.0f)});
  t->_stdPos = {1, 2, 3};
  t->_stdScale = {2, 2, 2};
  t->_stdRotation = fromEuler({0, 0, 45});
  t->controlableByScript = true;
  t->hasScale = t->hasMovement = t->hasColor = t->hasRotation = true;
  auto* a = scene.instantiate(*t);
  auto* b = scene.instantiate(*t);
  for (TweenAppendSequence* copy : {a, b}) {
    EXPECT_EQ(&copy->animationsSequence(), &asset->AnimationsSequence());
    EXPECT_EQ(&copy->clickAnim(), &asset->AnimationsSequence()[0]);
    EXPECT_EQ(copy->_clickAnim.animationsSimultanious.size(), 1u);
    EXPECT_EQ(copy->_stdPos, Vector3(1, 2, 3));
    EXPECT_EQ(copy->_stdScale, Vector3(2, 2, 2));
    EXPECT_EQ(copy->_stdRotation, t->_stdRotation);
    EXPECT_TRUE(copy->controlableByScript && copy->hasScale && copy->hasMovement &&
                copy->hasColor && copy->hasRotation);
  }
  a->PlayAnim();
  EXPECT_EQ(tf(a).localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(tf(a).localScale(), Vector3(2, 2, 2));
  driver.step(12);
  EXPECT_EQ(tf(a).localScale(), Vector3(3, 3, 3));
}

// An incremental rotation moves on by its end value every build, and the
// element is put back to its standard rotation before each self-playing one.
TEST_F(PlayerTest, IncrementalRotationTurnsFurtherEachRestartFromTheStandardRotation) {
  auto* p = make([](TweenAppendSequence& s) {
    Anim turn = entry(Type::rotation, {0, 0, 90}, 1.0f);
    turn.isIncrimental = true;
    s._animationsSequence = {group({turn, entry(Type::restartAnim, {}, 1.0f, 1.0f)})};
  });
  std::vector<float> settled;  // the angle just before each reset
  float last = 0;
  for (int frame = 0; frame < 70; ++frame) {
    driver.step();
    float z = tf(p).localEulerAngles().z;
    if (z + 1.0f < last) {
      settled.push_back(last);
      EXPECT_NEAR(z, 0.0f, 1e-3f);  // back to the standard rotation
    }
    last = z;
  }
  ASSERT_EQ(settled.size(), 3u);
  EXPECT_NEAR(settled[0], 90.0f, 1e-2f);
  EXPECT_NEAR(settled[1], 180.0f, 1e-2f);
  EXPECT_NEAR(settled[2], 270.0f, 1e-2f);
}

// Whatever one player does to a shared incremental entry, the other sees:
// each build by either moves the end value on by the increment once, and a
// player made later takes the moved-on value as its increment.
TEST_F(PlayerTest, PlayersSharingAnAssetMoveEachOthersIncrementalEntriesOn) {
  Anim step = entry(Type::movement, {1, 0, 0}, 0.0f);
  step.isIncrimental = true;
  auto asset =
      std::make_shared<AnimationSettingsObject>(AnimationSettingsObject::List{group({step})});
  auto author = [&](TweenAppendSequence& s) {
    s.controlableByScript = true;
    s._useViaObjectAnim = true;
    s._animationViaObject = asset;
  };
  auto* a = make(author);
  auto* b = make(author);
  driver.step();
  a->PlayAnim(0);
  b->PlayAnim(0);
  driver.step();
  EXPECT_FLOAT_EQ(tf(a).localPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(tf(b).localPosition().x, 2.0f);
  a->PlayAnim(0);
  driver.step();
  EXPECT_FLOAT_EQ(tf(a).localPosition().x, 3.0f);
  Anim& shared = asset->AnimationsSequence()[0].animationsSimultanious[0];
  EXPECT_EQ(shared.changeVector, Vector3(4, 0, 0));
  auto* late = make(author);
  EXPECT_EQ(shared.increment(), Vector3(4, 0, 0));
  late->PlayAnim(0);
  a->PlayAnim(0);
  driver.step();
  EXPECT_FLOAT_EQ(tf(late).localPosition().x, 4.0f);
  EXPECT_FLOAT_EQ(tf(a).localPosition().x, 8.0f);
}

// The period runs from each build (plus the frame the enable waits), not from
// the end of the tweens: a 10 s scale is cut off and replayed every 3 s.
TEST_F(PlayerTest, RestartEntryRebuildsEveryDelayPlusDurationFromTheBuild) {
  auto* p = make([](TweenAppendSequence& s) {
    s._animationsSequence = {group({entry(Type::scale, {2, 2, 2}, 10.0f)}),
                             group({entry(Type::restartAnim, {}, 2.0f, 1.0f)})};
  });
  std::vector<int> resets;
  float last = tf(p).localScale().x;
  for (int frame = 1; frame <= 100; ++frame) {
    driver.step();
    float x = tf(p).localScale().x;
    if (x < last) resets.push_back(frame);
    last = x;
  }
  EXPECT_EQ(resets, (std::vector<int>{31, 62, 93}));
}

// Made before the library's first update since creation, a build fills the
// player's sequence and the delays add up; made after it, each tween counts
// its own delay from the build.
TEST_F(PlayerTest, DelaysAddUpOnlyInBuildsBeforeTheFirstUpdate) {
  for (bool beforeFirstUpdate : {true, false}) {
    SCOPED_TRACE(beforeFirstUpdate ? "before" : "after");
    auto* p = make([](TweenAppendSequence& s) {
      s.controlableByScript = true;
      s._animationsSequence = {group({entry(Type::movement, {1, 0, 0}, 1.0f, 0.5f),
                                      entry(Type::scale, {2, 2, 2}, 1.0f, 0.5f)})};
    });
    if (!beforeFirstUpdate) driver.step();
    p->PlayAnim(0);
    driver.step(7);  // 0.6 s played
    EXPECT_NEAR(tf(p).localPosition().x, 0.1f, 1e-5f);
    EXPECT_NEAR(tf(p).localScale().x, beforeFirstUpdate ? 1.0f : 1.1f, 1e-5f);
    driver.step(5);  // 1.1 s played
    EXPECT_NEAR(tf(p).localScale().x, beforeFirstUpdate ? 1.1f : 1.6f, 1e-5f);
    destroy(&p->gameObject());
    driver.step();
  }
}

// Disabling completes the sequence (the tweens built into it jump to their
// ends) and nothing else: tweens playing on their own run on while the
// element is disabled, until the next enable kills them and resets it.
TEST_F(PlayerTest, DisableCompletesOnlyTheSequence) {
  auto list = [](TweenAppendSequence& s) {
    s._animationsSequence = {group({entry(Type::movement, {1, 0, 0}, 1.0f)})};
  };
  auto* inSequence = make(list);
  driver.step(3);
  inSequence->gameObject().setActive(false);
  EXPECT_FLOAT_EQ(tf(inSequence).localPosition().x, 1.0f);

  auto* alone = makeInFrame(list);
  driver.step(4);  // built one frame after creation, 0.3 s played
  alone->gameObject().setActive(false);
  EXPECT_NEAR(tf(alone).localPosition().x, 0.3f, 1e-5f);
  driver.step(2);
  EXPECT_NEAR(tf(alone).localPosition().x, 0.5f, 1e-5f);
  alone->gameObject().setActive(true);
  EXPECT_EQ(tf(alone).localPosition(), Vector3(0, 0, 0));
  driver.step(2);  // the new build starts; the old tween must not fight it
  EXPECT_NEAR(tf(alone).localPosition().x, 0.1f, 1e-5f);
}

TEST_F(PlayerTest, ScriptPlaysResetFlaggedChannelsAndDoNothingOnSelfPlayingPlayers) {
  auto list = [](TweenAppendSequence& s) {
    s._stdPos = {0, 5, 0};
    s._animationsSequence = {group({entry(Type::scale, {3, 3, 3}, 1.0f)})};
  };
  auto* script = make([&](TweenAppendSequence& s) {
    list(s);
    s.controlableByScript = true;
    s.hasMovement = true;
  });
  auto* self = make(list);
  driver.step(20);
  for (TweenAppendSequence* p : {script, self}) {
    tf(p).setLocalPosition({7, 7, 7});
    tf(p).setLocalScale({4, 4, 4});
  }
  self->PlayAnim();
  self->PlayAnim(0);
  self->StopAnim();
  script->StopAnim();
  EXPECT_EQ(tf(self).localPosition(), Vector3(7, 7, 7));
  EXPECT_EQ(tf(script).localPosition(), Vector3(0, 5, 0));
  EXPECT_EQ(tf(script).localScale(), Vector3(4, 4, 4));  // hasScale is clear
  driver.step(20);
  EXPECT_EQ(tf(self).localScale(), Vector3(4, 4, 4));
  EXPECT_EQ(tf(script).localScale(), Vector3(3, 3, 3));  // the whole list replayed
}

TEST_F(PlayerTest, OneGroupPlaySetsStartScaleAndPlaysOnlyThatGroup) {
  auto* p = make([](TweenAppendSequence& s) {
    s.controlableByScript = true;
    s.hasScale = true;
    s._animationsSequence = {
        group({entry(Type::movement, {0, 1, 0}, 0.5f)}),
        group({entry(Type::scale, {2, 2, 2}, 1.0f), entry(Type::restartAnim, {}, 0.1f, 0.0f)})};
    s._animationsSequence[1].startScale = {0.5f, 0.5f, 0.5f};
  });
  driver.step();
  p->PlayAnim(1);
  EXPECT_EQ(tf(p).localScale(), Vector3(0.5f, 0.5f, 0.5f));
  driver.step(11);
  EXPECT_EQ(tf(p).localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(tf(p).localPosition(), Vector3(0, 0, 0));  // group 0 untouched

  Log::Capture log;
  p->PlayAnim(5);
  EXPECT_EQ(log.countContaining("PlayAnim(5)"), 1u);
  EXPECT_EQ(tf(p).localScale(), Vector3(2, 2, 2));
}

TEST_F(PlayerTest, ClickGroupRunsOnTopWithoutAReset) {
  auto click = std::make_shared<AnimationSettingsObject>(
      AnimationSettingsObject::List{group({entry(Type::rotation, {0, 0, 90}, 0.5f)})});
  auto* p = make([&](TweenAppendSequence& s) {
    s._animationsSequence = {group({entry(Type::scale, {2, 2, 2}, 1.0f)})};
    s._useDefaultClickAnim = true;
    s._defaultClickAnim = click;
  });
  EXPECT_EQ(&p->clickAnim(), &click->AnimationsSequence()[0]);
  driver.step(6);  // 0.5 s of the scale
  p->ClickAnim();
  EXPECT_NEAR(tf(p).localScale().x, 1.5f, 1e-5f);
  driver.step(6);
  EXPECT_EQ(tf(p).localScale(), Vector3(2, 2, 2));
  EXPECT_NEAR(tf(p).localEulerAngles().z, 90.0f, 1e-3f);
}

// On an interface element movement goes to the anchored position, and a
// colour entry shows its start colour from the build on, through its delay.
TEST_F(PlayerTest, InterfaceElementMovesAnchoredAndShowsStartColourDuringTheDelay) {
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  auto* p = make(
      [&](TweenAppendSequence& s) {
        s.controlableByScript = true;
        Anim colour = entry(Type::color, {}, 0.2f, 0.3f);
        colour.startColor = red;
        colour.endColor = blue;
        s._animationsSequence = {group({entry(Type::movement, {40, 20, 9}, 0.5f), colour})};
      },
      true);
  auto* rect = p->getComponent<RectTransform>();
  auto* image = p->getComponent<Image>();
  EXPECT_FALSE(p->isTransform());
  driver.step();
  p->PlayAnim(0);
  EXPECT_EQ(image->color(), red);
  driver.step(4);  // 0.3 s
  EXPECT_EQ(image->color(), red);
  EXPECT_NEAR(rect->anchoredPosition().x, 24.0f, 1e-4f);
  driver.step();
  EXPECT_NEAR(image->color().r, 0.5f, 1e-5f);
  EXPECT_NEAR(image->color().b, 0.5f, 1e-5f);
  driver.step(2);
  EXPECT_EQ(image->color(), blue);
  EXPECT_EQ(rect->anchoredPosition(), Vector2(40, 20));
}

}  // namespace
