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

#include "game/GameScene.hpp"
#include "game/content/ContentLoader.hpp"
#include "level/CornController.hpp"
#include "level/LevelController.hpp"
#include "platform/Scene.hpp"
#include "platform/desktop/DesktopHost.hpp"
#include "platform/device/Screen.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PreferencesAutosave.hpp"
#include "progress/PlayerStatistics.hpp"

namespace GameTest {

inline std::string shippedContent() { return std::string(CORN_SOURCE_DIR) + "/content"; }

class GameRig {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit GameRig(const std::string& folder = shippedContent(), int width = 540, int height = 960) {
    Game::ContentProblems problems;
    loaded = Game::loadContent(folder, content, problems);
    for (const auto& line : problems.lines()) ADD_FAILURE() << line;
    Platform::Desktop::DesktopOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.contentDir = folder;
    host = std::make_unique<Platform::Desktop::DesktopHost>(options);
    started = host->start();
    QUOSK::PlayerStats::PlayerStatistics::resetForTests();
    scene = std::make_unique<Platform::Scene>();
    scene->service<Platform::PreferencesAutosave>();
    if (loaded && started) {
      parts = Game::buildGameScene(*scene, content);
      host->attach(*scene);
    }
  }
  ~GameRig() {
    if (loaded && started) host->detach();
    scene.reset();
    QUOSK::PlayerStats::PlayerStatistics::resetForTests();
    Platform::Screen::resetSize();
  }

  bool ready() const { return loaded && started; }
  Corn::LevelSystem::LevelController& level() const { return *parts.level; }
  Corn::LevelSystem::CornController* corn() const { return parts.level->Corn(); }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) host->frame(kFrame);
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

  Platform::Desktop::Bitmap screenshot() const { return host->capture(); }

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

}  // namespace GameTest
