// Peeling frame by frame: a peel template with its own material and a
// kinematic body, and a controller driven as a caller would drive it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "auxiliary/PeelController.hpp"
#include "platform/HeadlessDriver.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace {

using namespace Platform;

// Calls Peel once a frame, as a holding finger would.
class Peeler : public Component {
 public:
  // Growth per second: at the driver's default frame of 1/60 s, one call adds 0.5 / 60, so about
  // 120 calls fill a peel.
  float rate = 0.5f;
  // Runs straight after Peel in the same frame, so a test sees the controller as that very call
  // left it.
  std::function<void()> afterPeel;

 protected:
  void update() override {
    PeelController::Instance()->Peel(rate);
    if (afterPeel) afterPeel();
  }
};

class PeelingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* t = scene.createTemplate("Peel");
    t->transform().setPosition({0, 2, 0});
    auto* peel = t->addComponent<PeelObject>();
    // The template's references point at its own components, and the controller then makes its
    // peels from this object.
    peel->_renderer = t->addComponent<MeshRenderer>();
    peel->_renderer->setSharedMaterial(std::make_shared<Material>());
    t->addComponent<SphereCollider>();
    peel->_rb = t->addComponent<Rigidbody>();
    // Kinematic keeps a growing peel in place; being dropped is what turns this off.
    peel->_rb->setKinematic(true);
    controller = PeelController::Instance();
    controller->_peelTemplate = peel;
  }

  // Reads what was last written to the material, which can lag behind grown(): the call that
  // overfills a peel drops it without writing the value above 1.
  float shown(PeelObject* peel) { return peel->material()->getFloat("_Grow"); }

  Scene scene;
  HeadlessDriver driver{scene};
  PeelController* controller = nullptr;
};

TEST_F(PeelingTest, APeelIsFullAfterAboutTwoSecondsAndAFreshOneTakesItsPlace) {
  auto* peeler = scene.createObject("finger")->addComponent<Peeler>();
  PeelObject* first = nullptr;
  PeelObject* dropped = nullptr;
  int frame = 0;
  // The lambda holds the locals by reference and keeps running in the later steps too. It notes
  // the first peel once, and takes that peel as dropped as soon as the controller's current one
  // differs.
  peeler->afterPeel = [&] {
    ++frame;
    if (!first) first = controller->current();
    if (!dropped && controller->current() != first) dropped = first;
  };
  driver.runUntil([&] { return dropped != nullptr; }, 200);
  ASSERT_TRUE(dropped);
  // Full means above 1, not equal to it: 120 calls of 1/120 come to 1 give or take rounding, so
  // the drop falls on call 120 or 121, with one frame to spare.
  EXPECT_GE(frame, 120);
  EXPECT_LE(frame, 122);
  EXPECT_FALSE(dropped->_rb->isKinematic());
  EXPECT_LE(shown(dropped), 1.0f);
  EXPECT_GT(shown(dropped), 0.98f);
  PeelObject* fresh = controller->current();
  EXPECT_FLOAT_EQ(fresh->grown(), 0.0f);  // it does not grow in the replacing call
  EXPECT_EQ(fresh->transform().position(), Vector3(0, 2, 0));
  EXPECT_TRUE(fresh->_rb->isKinematic());
  driver.step();
  // A single further frame gives the fresh peel one call's growth, 0.5 / 60.
  EXPECT_NEAR(fresh->grown(), 0.5f / 60.0f, 1e-6f);
  float heightAtDrop = dropped->transform().position().y;
  driver.step(30);
  EXPECT_LT(dropped->transform().position().y, heightAtDrop);  // physics took it
}

TEST_F(PeelingTest, ExactlyFullStillGrowsAndANegativeRateShrinks) {
  // A quarter has an exact binary form, so the sums below carry no rounding and can be compared
  // with EXPECT_EQ. The step that follows makes it the current frame time before Peel is called
  // from outside a frame.
  driver.setFrameTime(0.25f);  // exact steps of a quarter
  driver.step();
  controller->Peel(1.0f);
  PeelObject* peel = controller->current();
  driver.step();  // its first frame: it takes its own material
  // The call that made the peel already grew it by 0.25, so three more bring it to exactly 1.0,
  // which does not drop it yet.
  for (int i = 0; i < 3; ++i) controller->Peel(1.0f);
  EXPECT_EQ(peel->grown(), 1.0f);
  EXPECT_EQ(controller->current(), peel);
  EXPECT_EQ(shown(peel), 1.0f);
  // Minus 2 for a quarter of a second takes 0.5 off the full peel.
  controller->Peel(-2.0f);
  EXPECT_EQ(shown(peel), 0.5f);
  controller->Peel(1.0f);
  controller->Peel(1.0f);
  controller->Peel(1.0f);  // 1.25: full
  EXPECT_NE(controller->current(), peel);
  EXPECT_EQ(shown(peel), 1.0f);
}

TEST_F(PeelingTest, StopWithNoPeelDoesNothingAndADroppedPeelDiesAfterItsTime) {
  controller->StopPeeling();
  EXPECT_EQ(controller->current(), nullptr);
  driver.step();
  controller->Peel(0.5f);
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  Ref<PeelObject> peel = controller->current();
  ASSERT_TRUE(peel);
  controller->StopPeeling();
  EXPECT_EQ(controller->current(), nullptr);
  // The time runs from StopPeeling. The fixture leaves _timeBeforeDeath at its default, and the
  // checks at 2.9 s and 3.1 s close in on it from both sides.
  driver.runFor(2.9f);
  EXPECT_TRUE(peel);
  driver.runFor(0.2f);
  EXPECT_FALSE(peel);
  controller->Peel(0.5f);
  EXPECT_NE(controller->current(), nullptr);
}

TEST_F(PeelingTest, WithoutATemplateTheControllerSaysSoAndMakesNothing) {
  controller->_peelTemplate = nullptr;
  Log::Capture log;
  controller->Peel(0.5f);
  EXPECT_EQ(controller->current(), nullptr);
  EXPECT_EQ(log.countContaining("no peel template"), 1u);
}

}  // namespace
