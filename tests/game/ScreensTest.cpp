// The developer screens built headless and played with a finger: that each
// name builds its screen, that the console's controls reach the console, and
// that the workshop's pieces are wired to each other.
#include <gtest/gtest.h>

#include "auxiliary/PeelController.hpp"
#include "feedback/VibratorController.hpp"
#include "game/screens/Screens.hpp"
#include "platform/HeadlessDriver.hpp"
#include "platform/Scene.hpp"
#include "platform/device/Screen.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextLabel.hpp"

namespace {

using namespace Platform;

Vector2 centreOf(GameObject* o) {
  Rect r = o->getComponent<RectTransform>()->worldRect();
  return r.center();
}

void tap(HeadlessDriver& driver, Vector2 at) {
  driver.input().touchBegan(0, at);
  driver.step();
  driver.input().touchEnded(0, at);
  driver.step();
}

TEST(ScreensTest, EveryNamedScreenBuildsAndNoOtherNameDoes) {
  for (std::string_view name : Game::screenNames()) {
    Scene scene;
    ASSERT_TRUE(Game::buildScreen(name, scene)) << name;
    HeadlessDriver(scene).step(3);
    EXPECT_NE(Camera::main(), nullptr) << name;
  }
  Scene scene;
  EXPECT_FALSE(Game::hasScreen("demo"));
  EXPECT_FALSE(Game::buildScreen("demo", scene));
  EXPECT_TRUE(scene.roots().empty());
}

TEST(ScreensTest, TheConsolesPlayButtonRefusesUntilAWaveformIsTyped) {
  Screen::resetSize();
  Scene scene;
  Game::buildScreen("vibration-console", scene);
  HeadlessDriver driver(scene);
  driver.step(2);
  auto* console = scene.findObjectOfType<QUOSK::Vibrator::VibratorController>();
  ASSERT_NE(console, nullptr);
  ASSERT_NE(console->console->text().find("[Vibrator] HasVibrator: False"), std::string::npos);
  tap(driver, centreOf(scene.find("Play")));
  EXPECT_NE(console->console->text().find("Can't play: no waveform entered yet"),
            std::string::npos);
  tap(driver, centreOf(scene.find("Timings")));
  driver.input().textEntered("100,,200");
  driver.step();
  tap(driver, centreOf(scene.find("Repeat")));  // ends the edit, and turns repeat on
  EXPECT_EQ(console->parseErrors(), 1);
  EXPECT_TRUE(console->repeat->isOn());
}

TEST(ScreensTest, TheWorkshopPicksTappedIngredientsAndPeelsWhileHeld) {
  Screen::resetSize();
  Scene scene;
  Game::buildScreen("workshop", scene);
  HeadlessDriver driver(scene);
  driver.step(2);
  auto* picks = scene.find("Picks")->getComponent<TextLabel>();
  ASSERT_EQ(picks->text(), "picked: 0");
  // The middle pair sits one behind the other: one tap picks both.
  Vector3 middle = Camera::main()->worldToScreenPoint({0, 6.2f, -4});
  tap(driver, Vector2(middle.x, middle.y));
  EXPECT_EQ(picks->text(), "picked: 2");

  PeelObject* first = PeelController::Instance()->current();
  ASSERT_NE(first, nullptr);
  Vector2 empty(Screen::size().x * 0.5f, Screen::size().y * 0.3f);
  driver.input().touchBegan(0, empty);
  driver.runFor(1.0f);
  EXPECT_NEAR(first->grown(), 0.5f, 0.05f);
  driver.runFor(1.2f);
  EXPECT_NE(PeelController::Instance()->current(), first);  // full: it fell off
}

}  // namespace
