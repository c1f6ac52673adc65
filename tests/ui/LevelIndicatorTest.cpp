/*
 * Tests the icons that show a level's cobs, from the smallest part up. A lone icon is stepped
 * through its fades frame by frame, then a whole row is driven by a real level from LevelRig,
 * where winning a cob gathers its icon and a reload brings the row back. The last test covers
 * particles that play or stop with a group's alpha. Timing matters throughout: at 0.02 s a frame a
 * fade takes three frames, and an icon's state changes when the fade ends, not when it starts.
 */
#include "ui/LevelIndicatorController.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LevelRig.hpp"
#include "platform/Log.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutElement.hpp"
#include "platform/ui/UIGroup.hpp"
#include "ui/CanvasGroupParticles.hpp"
#include "ui/CornIndicatorController.hpp"

namespace UiTest {
namespace {

using Corn::UI::CanvasGroupParticles;
using Corn::UI::CornIndicatorController;
using Corn::UI::CornIndicatorData;
using Corn::UI::LevelIndicatorController;
using State = CornIndicatorController::IndicatorState;

constexpr float kFade = 0.06f;  // three frames of 0.02 s

std::shared_ptr<CornIndicatorData> iconData() {
  auto data = std::make_shared<CornIndicatorData>();
  auto regular = std::make_shared<Platform::Sprite>();
  regular->name = "regular";
  auto gathered = std::make_shared<Platform::Sprite>();
  gathered->name = "gathered";
  data->regular = regular;
  data->gathered = gathered;
  data->elementFadeTime = kFade;
  data->iconFadeTime = kFade;
  return data;
}

// Puts an icon and the components it drives on one object. Spawn() isn't called here, so the tests
// of a lone icon call it themselves before anything else.
CornIndicatorController* makeIcon(Platform::GameObject* o, std::shared_ptr<CornIndicatorData> d) {
  auto* icon = o->addComponent<CornIndicatorController>();
  icon->group = o->addComponent<Platform::UIGroup>();
  icon->layout = o->addComponent<Platform::LayoutElement>();
  icon->image = o->addComponent<Platform::Image>();
  icon->data = std::move(d);
  return icon;
}

// One icon through its states, frame by frame.
TEST(CornIndicatorTest, AnIconFadesThroughItsStatesAndIgnoresRepeats) {
  Platform::Scene scene;
  Platform::HeadlessDriver driver{scene, 0.02f};
  CornIndicatorController* icon = makeIcon(scene.createObject("icon"), iconData());
  int released = 0;
  icon->onReleased.subscribe([&](CornIndicatorController*) { ++released; });
  auto alpha = [&] { return icon->group->alpha(); };
  // An icon may not have a sprite yet, so a missing one reads as an empty name.
  auto picture = [&] { return icon->image->sprite() ? icon->image->sprite()->name : ""; };

  icon->Spawn();
  EXPECT_FLOAT_EQ(alpha(), 0);
  EXPECT_TRUE(icon->layout->ignoreLayout());
  EXPECT_FALSE(icon->Release()) << "a hidden icon has nothing to release";

  icon->Init();
  EXPECT_FALSE(icon->layout->ignoreLayout()) << "in the row from the start of its fade";
  EXPECT_EQ(picture(), "regular");
  // Two of the fade's three frames: the alpha has left 0, but the state must not have moved yet.
  driver.step(2);
  EXPECT_EQ(icon->state, State::Released) << "until the fade has ended";
  EXPECT_GT(alpha(), 0);
  driver.step(2);
  EXPECT_EQ(icon->state, State::Initialized);
  EXPECT_FLOAT_EQ(alpha(), 1);
  icon->Init();
  driver.step();
  EXPECT_FLOAT_EQ(alpha(), 1) << "Init on a shown icon does nothing";

  // A gather: out to 0 over one icon fade time, the picture swaps, back to 1.
  icon->Gather();
  std::vector<std::string> pictures;
  std::vector<float> alphas;
  // Three frames out and three back make six; the seventh shows that the icon then rests. The
  // picture swaps at index 2, the end of the way out.
  for (int f = 0; f < 7; ++f) {
    driver.step();
    pictures.push_back(picture());
    alphas.push_back(alpha());
  }
  EXPECT_EQ(pictures, (std::vector<std::string>{"regular", "regular", "gathered", "gathered",
                                                "gathered", "gathered", "gathered"}));
  EXPECT_LT(alphas[1], alphas[0]);
  EXPECT_LT(alphas[2], alphas[1] + 1e-6f) << "the swap's frame is the darkest";
  EXPECT_FLOAT_EQ(alphas.back(), 1);
  EXPECT_EQ(icon->state, State::Gathered);
  icon->Gather();
  driver.step();
  EXPECT_FLOAT_EQ(alpha(), 1) << "Gather on a gathered icon does nothing";

  EXPECT_TRUE(icon->Release());
  driver.step(4);
  EXPECT_EQ(icon->state, State::Released);
  EXPECT_FLOAT_EQ(alpha(), 0);
  EXPECT_TRUE(icon->layout->ignoreLayout());
  // A single event for the release that worked. The refused one on the hidden icon raised none.
  EXPECT_EQ(released, 1);
}

TEST(CornIndicatorTest, AReleaseDuringAGatherLeavesTheIconHidden) {
  Platform::Scene scene;
  Platform::HeadlessDriver driver{scene, 0.02f};
  CornIndicatorController* icon = makeIcon(scene.createObject("icon"), iconData());
  icon->Spawn();
  icon->Init();
  driver.step(4);
  icon->Gather();
  // One frame into the way out, before the picture swaps, so the release meets a gather with most
  // of its work still ahead.
  driver.step();
  EXPECT_TRUE(icon->Release());
  // Ten frames outlast the six of a full gather, so a gather that was still running would have
  // brought the icon back by now.
  driver.step(10);
  EXPECT_EQ(icon->state, State::Released);
  EXPECT_FLOAT_EQ(icon->group->alpha(), 0);
}

class LevelIndicatorTest : public testing::Test {
 protected:
  LevelRig rig;
  LevelIndicatorController* row = nullptr;
  std::vector<State> states() const {
    std::vector<State> out;
    for (const auto& i : row->indicators) out.push_back(i->state);
    return out;
  }
  // Sets up a level of `cobs` cobs, two seeds and no obstacle in each, and a row with room for
  // `capacity` icons. The row is activated before the level, so it is already listening when the
  // first cob is announced.
  void build(int cobs, int capacity) {
    std::vector<Corn::LevelSystem::CornController*> list;
    for (int i = 0; i < cobs; ++i) list.push_back(rig.cobTemplate(2, 0));
    rig.build(list, [&](Corn::LevelSystem::LevelController& level) {
      Platform::GameObject* t = rig.scene.createTemplate("icon");
      CornIndicatorController* icon = makeIcon(t, iconData());
      Platform::GameObject* o = rig.scene.createObject("row");
      o->setActive(false);
      row = o->addComponent<LevelIndicatorController>();
      row->cornIndicatorTemplate = icon;
      row->levelController = &level;
      row->poolCapacity = capacity;
      o->setActive(true);
    });
  }
  // The current cob is eaten and won.
  void winCob() {
    // Two seeds are the whole cob, so eating them wins it. The two frames after that let the next
    // cob settle before the following winCob().
    rig.hold();
    rig.eat(2);
    rig.driver.step(2);
  }
};

TEST_F(LevelIndicatorTest, ALevelLongerThanTheRowShowsWhatFitsAndSaysSoOnce) {
  // Capture starts before build(), because the message about the level being too long is logged
  // while the level loads.
  Platform::Log::Capture log;
  build(3, 2);
  EXPECT_EQ(log.countContaining("[LevelIndicatorController] level 0"), 1u);
  rig.driver.step(5);
  EXPECT_EQ(states(), (std::vector<State>{State::Initialized, State::Initialized}));
  for (int cob = 0; cob < 3; ++cob) winCob();
  rig.driver.step(10);
  EXPECT_EQ(states(), (std::vector<State>{State::Gathered, State::Gathered}))
      << "the third cob, without an icon, is won all the same";
  EXPECT_EQ(log.countContaining("[LevelIndicatorController]"), 1u);
}

TEST_F(LevelIndicatorTest, AWonCobGathersItsOwnIconAndTheNextLevelBringsTheRowBack) {
  build(2, 3);
  rig.driver.step(5);
  EXPECT_EQ(states(),
            (std::vector<State>{State::Initialized, State::Initialized, State::Released}));
  winCob();
  rig.driver.step(10);
  EXPECT_EQ(states(), (std::vector<State>{State::Gathered, State::Initialized, State::Released}));

  rig.level->ReloadLevel();
  // Counts the icons still fading out: of the three in the pool two were visible, and the gathered
  // one counts like the regular one.
  EXPECT_EQ(row->animatedIndicators, 2)
      << "the shown icons fade out, the hidden one is not counted";
  rig.driver.step(2);
  EXPECT_EQ(states()[1], State::Initialized) << "still fading out";
  // Ten frames cover three to fade out and three to fade in again. The row refills once the count
  // is back at 0.
  rig.driver.step(10);
  EXPECT_EQ(row->animatedIndicators, 0);
  EXPECT_EQ(states(),
            (std::vector<State>{State::Initialized, State::Initialized, State::Released}));
  EXPECT_EQ(row->indicators[0]->image->sprite()->name, "regular");
}

TEST(CanvasGroupParticlesTest, ParticlesFollowTheGroupInAndOutOfZero) {
  Platform::Scene scene;
  Platform::HeadlessDriver driver{scene, 0.02f};
  Platform::GameObject* o = scene.createObject("panel");
  o->setActive(false);
  auto* group = o->addComponent<Platform::UIGroup>();
  group->setAlpha(0);
  auto* ps = o->addComponent<Platform::ParticleSystem>();
  // Playback on activation is off, so a playing system can only be the follower's doing.
  ps->main.playOnAwake = false;
  auto* follower = o->addComponent<CanvasGroupParticles>();
  follower->particleSystem = ps;
  follower->group = group;
  o->setActive(true);

  struct Case {
    float to;
    bool playing;
    bool cleared;
  };
  // The cases form a chain: each starts from the alpha the one before it left, and the first from
  // the 0 set above.
  const Case cases[] = {
      {0.5f, true, false},  // from 0: plays
      {0.3f, true, false},  // visible to visible: as it was
      {0.0f, false, true},  // back to exactly 0: stops and clears
      {0.0f, false, true},  // no change
      {0.4f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    // Gives the clearing case real particles to remove; without them a count of 0 would prove
    // nothing.
    if (ps->isPlaying()) {
      ps->emit(5);
    }
    group->setAlpha(c.to);
    // Read before the next frame is stepped, so the system has to react to the alpha change
    // itself.
    EXPECT_EQ(ps->isPlaying(), c.playing);
    if (c.cleared) {
      EXPECT_EQ(ps->particleCount(), 0);
    }
    driver.step();
  }
}

}  // namespace
}  // namespace UiTest
