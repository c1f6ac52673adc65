// Picking through real ray casts: a camera at the origin looking along +Z,
// boxes on the pick layer in front of it, and taps in the screen's centre.
#include <gtest/gtest.h>

#include <vector>

#include "auxiliary/PickAbleIngredient.hpp"
#include "auxiliary/PickUpAbleManager.hpp"
#include "platform/HeadlessDriver.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/device/Screen.hpp"
#include "platform/physics/BoxCollider.hpp"

namespace {

using namespace Platform;
using QUOSK::Animations::TweenAppendSequence;

// An item that counts its picks and answers as told.
class CountingItem : public IPickUpAbleItem {
 public:
  // What PickUp returns: true accepts the pick, false refuses it.
  bool answer = true;
  int picks = 0;
  bool PickUp() override {
    ++picks;
    return answer;
  }
};

class PickUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The taps are placed by the screen's size, so each test starts from the standard one.
    Screen::resetSize();
    GameObject* cam = scene.createObject("camera");
    auto* camera = cam->addComponent<Camera>();
    // Set far beyond the items at 1000 and 1002, so that the manager's own range tells them apart
    // and not the camera's view.
    camera->setFarClipPlane(5000);
    manager = scene.createObject("picks")->addComponent<PickUpAbleManager>();
    manager->_camera = camera;
    // The callback stores every kind the manager reports, in order, so both the number of events
    // and their values can be checked.
    listening = manager->OnIngredientClick.connect([this](Temp t) { events.push_back(t); });
  }

  // Puts a box of edge 2 on the camera's axis, so its near face lies one unit before z: an item at
  // 10 is met at 9. The layer defaults to the one the manager picks from.
  template <class Item>
  Item* item(float z, int layer = PickUpAbleManager::pickLayer) {
    GameObject* o = scene.createObject("item");
    o->layer = layer;
    o->transform().setPosition({0, 0, z});
    o->addComponent<BoxCollider>()->setSize({2, 2, 2});
    return o->addComponent<Item>();
  }

  // A whole tap takes two frames, one with the finger down and one with it up, so a second tap
  // would count as a new press.
  void tap() {
    driver.input().touchBegan(0, Screen::size() * 0.5f);
    driver.step();
    driver.input().touchEnded(0, Screen::size() * 0.5f);
    driver.step();
  }

  Scene scene;
  HeadlessDriver driver{scene};
  PickUpAbleManager* manager = nullptr;
  std::vector<Temp> events;
  // Members are destroyed in reverse order, so the connection goes before the list its callback
  // fills and the scene that holds the manager.
  Connection listening;
};

// The boxes span 9 to 11 and 9.5 to 11.5 on the same axis, so one ray passes through both, and the
// nearer one must not hide the other.
TEST_F(PickUpTest, ATapPicksBothOverlappingIngredientsAndPlaysBothAnimations) {
  std::vector<PickAbleIngredient*> ingredients = {item<PickAbleIngredient>(10),
                                                  item<PickAbleIngredient>(10.5f)};
  for (PickAbleIngredient* ingredient : ingredients) {
    auto* player = ingredient->gameObject().addComponent<TweenAppendSequence>();
    player->controlableByScript = true;
    TweenAppendSequence::Animations grow;
    grow.animType = TweenAppendSequence::AnimTypes::scale;
    grow.changeVector = {2, 2, 2};
    grow.duration = 0.5f;
    player->_animationsSequence = {{{grow}}};
    ingredient->_animator = player;
  }
  driver.step();
  Log::Capture log;
  tap();
  EXPECT_EQ(log.count(LogLevel::Info, "Picked Up"), 2u);
  EXPECT_EQ(events, (std::vector<Temp>{Temp::Something, Temp::Something}));
  // Twice the animation's 0.5 s, so both scales have reached their end value when they are
  // compared.
  driver.runFor(1.0f);
  for (PickAbleIngredient* ingredient : ingredients) {
    EXPECT_EQ(ingredient->transform().localScale(), Vector3(2, 2, 2));
  }
}

TEST_F(PickUpTest, OnlyTheFrameThePointerGoesDownPicks) {
  auto* held = item<CountingItem>(10);
  driver.input().touchBegan(0, Screen::size() * 0.5f);
  // The finger stays down for all ten frames, yet only the first of them counts.
  driver.step(10);
  EXPECT_EQ(held->picks, 1);
  driver.input().mouseButtonDown(MouseButton::Right, Screen::size() * 0.5f);
  driver.step(2);  // another pointer is not the primary one
  EXPECT_EQ(held->picks, 1);
}

// All four items stand on one line. The two on other layers are nearer, and they must neither be
// picked nor block the one at 1000. The range therefore ends somewhere between 999 and 1001.
TEST_F(PickUpTest, ItemsOnOtherLayersOrBeyondTheRangeAreNeverPicked) {
  auto* otherLayer = item<CountingItem>(10, 9);
  auto* defaultLayer = item<CountingItem>(20, 0);
  auto* beyond = item<CountingItem>(1002);   // its near face is 1001 away
  auto* inRange = item<CountingItem>(1000);  // its near face is 999 away
  tap();
  EXPECT_EQ(otherLayer->picks, 0);
  EXPECT_EQ(defaultLayer->picks, 0);
  EXPECT_EQ(beyond->picks, 0);
  EXPECT_EQ(inRange->picks, 1);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(PickUpTest, AnItemThatRefusesIsAskedButRaisesNoEvent) {
  auto* refusing = item<CountingItem>(10);
  refusing->answer = false;
  Temp kind = Temp::Something;
  // Asked directly, a refusing item answers false and sets the kind to None, overwriting the
  // Something it was given.
  EXPECT_FALSE(refusing->CheckPicked(kind));
  EXPECT_EQ(kind, Temp::None);
  tap();
  // One call came from CheckPicked above and one from the tap, so the manager did ask the item
  // before it dropped the pick.
  EXPECT_EQ(refusing->picks, 2);
  EXPECT_TRUE(events.empty());
}

}  // namespace
