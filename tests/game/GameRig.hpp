// The game as a player gets it, for the game tests: the shipped content (or a
// given folder) loaded and checked, the scene built from it on the desktop
// host (headless, 540x960), and a finger driven by injected touches. Frames
// advance a fixed 1/60 s. Tests read state but act only through the finger.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "character/CharacterController.hpp"
#include "game/GameScene.hpp"
#include "game/content/ContentLoader.hpp"
#include "level/CornController.hpp"
#include "level/LevelController.hpp"
#include "level/ObstacleController.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/desktop/DesktopHost.hpp"
#include "platform/device/Screen.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PreferencesAutosave.hpp"
#include "progress/PlayerStatistics.hpp"

namespace GameTest {

inline std::string shippedContent() {
  return std::string(CORN_SOURCE_DIR) + "/content";
}

class GameRig {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  // Without `render` the scene runs on its own, with no window or drawing:
  // the same game, faster, for tests that only play.
  explicit GameRig(const std::string& folder = shippedContent(), bool render = true,
                   int width = 540, int height = 960) {
    Game::ContentProblems problems;
    loaded = Game::loadContent(folder, content, problems);
    for (const auto& line : problems.lines()) ADD_FAILURE() << line;
    Platform::Desktop::DesktopOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.contentDir = folder;
    if (render) {
      host = std::make_unique<Platform::Desktop::DesktopHost>(options);
      started = host->start();
    } else {
      Platform::Screen::setSize(width, height);
      started = true;
    }
    QUOSK::PlayerStats::PlayerStatistics::resetForTests();
    scene = std::make_unique<Platform::Scene>();
    scene->service<Platform::PreferencesAutosave>();
    if (loaded && started) {
      parts = Game::buildGameScene(*scene, content);
      if (host) host->attach(*scene);
    }
  }
  ~GameRig() {
    if (loaded && started && host) host->detach();
    scene.reset();
    QUOSK::PlayerStats::PlayerStatistics::resetForTests();
    Platform::Screen::resetSize();
  }

  bool ready() const { return loaded && started; }
  Corn::LevelSystem::LevelController& level() const { return *parts.level; }
  Corn::LevelSystem::CornController* corn() const { return parts.level->Corn(); }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      if (host) {
        host->frame(kFrame);
      } else {
        scene->tick(kFrame);
      }
    }
  }
  bool runUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }

  // One finger on the screen, in pixels from the bottom-left corner.
  void press(Platform::Vector2 at = {270, 420}) {
    input().touchBegan(0, at);
    down_ = true;
  }
  void release(Platform::Vector2 at = {270, 420}) {
    input().touchEnded(0, at);
    down_ = false;
  }
  void tap(Platform::Vector2 at = {270, 420}) {
    press(at);
    step();
    release(at);
    step();
  }
  bool fingerDown() const { return down_; }

  Platform::Gles3::Bitmap screenshot() const { return host->capture(); }

  Game::GameContent content;
  Game::GameSceneParts parts;
  std::unique_ptr<Platform::Desktop::DesktopHost> host;
  std::unique_ptr<Platform::Scene> scene;
  bool loaded = false;
  bool started = false;

 private:
  Platform::Input& input() { return scene->service<Platform::Input>(); }
  bool down_ = false;
};

// Whether a stone of the current cob is about to pass the teeth.
inline bool stoneAtTeeth(GameRig& game) {
  Corn::LevelSystem::CornController* c = game.corn();
  if (!c) return false;
  const float mouth = game.content.placement.mouth.x;
  for (auto* o : c->gameObject().getComponentsInChildren<ObstacleController>()) {
    const float x = o->transform().position().x;
    if (x > mouth - 0.3f && x < mouth + 0.2f) return true;
  }
  return false;
}

// Plays the current level from its start tap to its end, careful or not;
// true when it was won. Both players hold the screen while a cob is in
// place and tap again when a hit has lifted the teeth; only the careful one
// lets go while stones pass.
inline bool playLevel(GameRig& game, bool careful) {
  bool won = false, over = false, eating = false;
  auto sub = game.level().onLevelComplete.connect([&](int, bool win) {
    won = win;
    over = true;
  });
  auto eat = Corn::LevelSystem::CharacterController::isEating.connect([&](bool e) { eating = e; });
  game.step(2);
  game.tap();  // the start tap
  int heldWithoutEating = 0;
  for (int frame = 0; frame < 60 * 180 && !over; ++frame) {
    Corn::LevelSystem::CornController* c = game.corn();
    const bool ready = c && c->IsReady();
    heldWithoutEating = game.fingerDown() && !eating ? heldWithoutEating + 1 : 0;
    const bool hold = ready && !(careful && stoneAtTeeth(game)) && heldWithoutEating < 30;
    if (hold && !game.fingerDown()) game.press();
    if (!hold && game.fingerDown()) game.release();
    game.step();
  }
  if (game.fingerDown()) game.release();
  EXPECT_TRUE(over) << "the level never ended";
  return won;
}

// Taps the result screen once it has faded in, and waits for the next
// level's start.
inline void goOn(GameRig& game) {
  game.step(60);
  game.tap();
  game.step(60);
}

}  // namespace GameTest
