// What the player sees, from headless screenshots of the assembled game at
// 540x960: the gameplay screen shows kernel colour where the cob's seeds
// are and the level label's ink inside its rectangle; the result screen
// shows the win title. Set CORN_SCREENSHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/GameRig.hpp"
#include "level/ObstacleController.hpp"
#include "level/SeedController.hpp"
#include "platform/GameObject.hpp"
#include "platform/gles3/PngWriter.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextLabel.hpp"

namespace {

using GameTest::GameRig;
using GameTest::pixelAt;
using Platform::Gles3::Bitmap;
using namespace Corn::LevelSystem;

void keep(const Bitmap& shot, const char* name) {
  if (const char* dir = std::getenv("CORN_SCREENSHOT_DIR")) {
    Platform::Gles3::writePng(std::string(dir) + "/" + name + ".png", shot);
  }
}

// The pixel under a screen point (origin bottom-left, as the runtime has it).
// Pixels inside an element's rectangle that are close to `ink`.
int inkInside(const Bitmap& shot, const Platform::GameObject& element, Platform::Color ink) {
  const Platform::Rect r = element.getComponent<Platform::RectTransform>()->worldRect();
  int count = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
      const uint8_t* p = pixelAt(shot, {x + 0.5f, y + 0.5f});
      const float d = std::abs(p[0] / 255.0f - ink.r) + std::abs(p[1] / 255.0f - ink.g) +
                      std::abs(p[2] / 255.0f - ink.b);
      if (d < 0.25f) ++count;
    }
  }
  return count;
}

bool kernelColour(const uint8_t* p) {
  return p[0] > 150 && p[1] > 100 && p[2] < 110 && p[0] > p[2] + 80;
}

TEST(GameScreen, TheGameplayScreenShowsTheCobsSeedsAndTheLevelLabel) {
  GameRig game;
  ASSERT_TRUE(game.ready());
  game.step(2);
  Bitmap start = game.screenshot();
  keep(start, "start");
  Platform::GameObject* label = game.scene->find("Level Label");
  ASSERT_NE(label, nullptr);
  EXPECT_GT(inkInside(start, *label, {1, 1, 1, 1}), 400) << "no label ink in its rectangle";

  game.tap();
  ASSERT_TRUE(game.runUntil([&] { return game.corn() && game.corn()->IsReady(); }));
  game.press();
  game.step(40);
  Bitmap playing = game.screenshot();
  keep(playing, "gameplay");
  // One call per mesh, however many seeds: the whole frame stays small.
  EXPECT_LE(game.host->lastDrawCalls(), 40);
  RecordProperty("drawCalls", game.host->lastDrawCalls());
  // Kernels still on the cob facing the camera show their colour.
  Platform::Camera* camera = game.parts.camera;
  int seen = 0, looked = 0;
  for (SeedController* s : game.corn()->gameObject().getComponentsInChildren<SeedController>()) {
    if (dynamic_cast<ObstacleController*>(s) || !s->MeshRenderer()->enabled()) continue;
    const Platform::Vector3 at = s->transform().position();
    if (at.z > -0.3f) continue;  // on the far side of the cob
    const Platform::Vector3 screen = camera->worldToScreenPoint(at);
    if (screen.x < 0 || screen.x >= 540 || screen.y < 0 || screen.y >= 960) continue;
    ++looked;
    if (kernelColour(pixelAt(playing, {screen.x, screen.y}))) ++seen;
  }
  ASSERT_GT(looked, 10);
  EXPECT_GT(seen, looked * 3 / 4) << seen << " of " << looked << " kernels show their colour";
  game.release();
}

TEST(GameScreen, TheResultScreenShowsTheWinTitle) {
  GameRig game;
  ASSERT_TRUE(game.ready());
  bool over = false;
  auto sub = game.level().onLevelComplete.connect([&](int, bool) { over = true; });
  game.step(2);
  game.tap();
  // Holding through the first cob of level 1 wins it: one stone row only
  // lifts the teeth, and a second press eats on.
  ASSERT_TRUE(game.runUntil([&] { return game.corn() && game.corn()->IsReady(); }));
  for (int i = 0; i < 60 * 30 && !over; ++i) {
    if (!game.fingerDown())
      game.press();
    else if (i % 40 == 0)
      game.release();
    game.step();
  }
  ASSERT_TRUE(over);
  game.step(60);
  Bitmap shot = game.screenshot();
  keep(shot, "result");
  Platform::GameObject* title = game.scene->find("Win Title");
  ASSERT_NE(title, nullptr);
  const Platform::Color ink = title->getComponent<Platform::TextLabel>()->color();
  EXPECT_GT(inkInside(shot, *title, ink), 400);
}

}  // namespace
