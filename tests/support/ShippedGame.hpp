// The game as a player gets it, for the game tests and the benchmarks that
// play it: content read from a folder (the shipped content/ by default), the
// scene built from it by the game's own assembly (with the preference autosave
// the executable adds), a finger driven by injected touches, and frames of a
// fixed frame time. Tests read state but act only through the finger.
//
// No GoogleTest in here: the benchmarks use it too. A host that draws (the
// game tests' GameRig) passes its frame function and a hook that runs once the
// scene is built.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameScene.hpp"
#include "game/content/ContentLoader.hpp"
#include "level/CornController.hpp"
#include "level/LevelController.hpp"
#include "level/ObstacleController.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/Time.hpp"
#include "platform/device/Screen.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/Preferences.hpp"
#include "platform/prefs/PreferencesAutosave.hpp"
#include "progress/PlayerStatistics.hpp"

namespace GameSupport {

inline std::string shippedContentFolder() {
  return std::string(CORN_SOURCE_DIR) + "/content";
}

// Loads a content folder; false with the problems' lines in `problems`.
inline bool loadContent(const std::string& folder, Game::GameContent& content,
                        std::vector<std::string>& problems) {
  Game::ContentProblems found;
  const bool loaded = Game::loadContent(folder, content, found);
  problems = found.lines();
  return loaded && problems.empty();
}

// The shipped content with one level that is the first shipped level over and
// over: the level list wraps, so a won level 1 is followed by level 1 again.
inline Game::GameContent firstLevelOnly(Game::GameContent content) {
  content.levels.resize(1);
  return content;
}

// The shipped content with one level of one cob made from the first level's
// first recipe, its slices repeated until the cob carries at least `seeds`
// seeds.
inline Game::GameContent longCob(Game::GameContent content, int seeds) {
  Game::CobDef cob = content.cobs.at(content.levels.front().cobs.front());
  const std::vector<Game::CobPart> recipe = cob.slices;
  cob.slices.clear();
  int count = 0;
  while (count < seeds) {
    for (const Game::CobPart& part : recipe) {
      for (int i = 0; i < part.length && count < seeds; ++i) {
        cob.slices.push_back({part.slice, 1});
        for (const Game::RingDef& ring : content.slices.at(part.slice).rings) count += ring.count;
      }
    }
  }
  content.cobs["bench long"] = cob;
  content.levels = {Game::LevelDef{"Long", {"bench long"}}};
  return content;
}

class ShippedGame {
 public:
  static constexpr float kFrame = Platform::defaultFrameTime;
  // Where the finger presses by default: empty screen below the cob.
  static constexpr Platform::Vector2 kFingerAt{270, 420};

  struct Options {
    int width = 540;
    int height = 960;
    // Wipe the preference store first (a new player); false keeps a record a
    // test has put there.
    bool freshRecord = false;
    // Runs one frame; by default the scene's own tick. A drawing host passes
    // its frame.
    std::function<void(float)> frame;
    // Runs once the scene is built (a drawing host attaches to it).
    std::function<void(Platform::Scene&)> built;
    // False leaves the scene empty (the content did not load, or the host
    // did not start): the owner reports why.
    bool build = true;
  };

  explicit ShippedGame(Game::GameContent gameContent)
      : ShippedGame(std::move(gameContent), Options{}) {}
  ShippedGame(Game::GameContent gameContent, Options options)
      : content(std::move(gameContent)), options_(std::move(options)) {
    if (options_.freshRecord) Platform::Preferences::deleteAll();
    QUOSK::PlayerStats::PlayerStatistics::resetForTests();
    Platform::Screen::setSize(options_.width, options_.height);
    scene = std::make_unique<Platform::Scene>();
    scene->service<Platform::PreferencesAutosave>();
    if (!options_.build) return;
    parts = Game::buildGameScene(*scene, content);
    if (options_.built) options_.built(*scene);
  }
  ~ShippedGame() {
    scene.reset();
    QUOSK::PlayerStats::PlayerStatistics::resetForTests();
    if (options_.freshRecord) Platform::Preferences::deleteAll();
    Platform::Screen::resetSize();
  }
  ShippedGame(const ShippedGame&) = delete;
  ShippedGame& operator=(const ShippedGame&) = delete;

  Corn::LevelSystem::LevelController& level() const { return *parts.level; }
  Corn::LevelSystem::CornController* corn() const { return parts.level->Corn(); }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      if (options_.frame) {
        options_.frame(kFrame);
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
  void press(Platform::Vector2 at = kFingerAt) {
    input().touchBegan(0, at);
    down_ = true;
  }
  void release(Platform::Vector2 at = kFingerAt) {
    input().touchEnded(0, at);
    down_ = false;
  }
  void tap(Platform::Vector2 at = kFingerAt) {
    press(at);
    step();
    release(at);
    step();
  }
  bool fingerDown() const { return down_; }
  Platform::Input& input() { return scene->service<Platform::Input>(); }

  // Whether a stone of the current cob is about to pass the teeth.
  bool stoneAtTeeth() const {
    Corn::LevelSystem::CornController* c = corn();
    if (!c) return false;
    const float mouth = content.placement.mouth.x;
    for (auto* o : c->gameObject().getComponentsInChildren<ObstacleController>()) {
      const float x = o->transform().position().x;
      if (x > mouth - 0.3f && x < mouth + 0.2f) return true;
    }
    return false;
  }

  Game::GameContent content;
  std::unique_ptr<Platform::Scene> scene;
  Game::GameSceneParts parts;

 private:
  Options options_;
  bool down_ = false;
};

}  // namespace GameSupport
