// The shipped game (tests/support/ShippedGame.hpp) on the desktop host, for the
// game tests: the content loaded and checked (each problem a test failure),
// the scene drawn headless at 540x960 unless a test only plays, and a finger
// driven by injected touches. Frames advance a fixed 1/60 s. Tests read state
// but act only through the finger.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "character/CharacterController.hpp"
#include "platform/desktop/DesktopHost.hpp"
#include "platform/gles3/PngWriter.hpp"
#include "support/ShippedGame.hpp"

namespace GameTest {

inline std::string shippedContent() {
  return GameSupport::shippedContentFolder();
}

// The pixel of a screenshot under a point in screen units (origin bottom
// left, as the canvas places elements), clamped to the picture.
inline const uint8_t* pixelAt(const Platform::Gles3::Bitmap& shot, Platform::Vector2 p) {
  const int x = std::clamp(static_cast<int>(p.x), 0, shot.width - 1);
  const int y = std::clamp(shot.height - 1 - static_cast<int>(p.y), 0, shot.height - 1);
  return shot.at(x, y);
}

// What the rig has before the game is built: the content and the host.
struct RigSetup {
  RigSetup(const std::string& folder, bool render, int width, int height) {
    std::vector<std::string> problems;
    loaded = GameSupport::loadContent(folder, content, problems);
    for (const auto& line : problems) ADD_FAILURE() << line;
    if (!render) return;
    Platform::Desktop::DesktopOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.contentDir = folder;
    host = std::make_unique<Platform::Desktop::DesktopHost>(options);
    started = host->start();
  }
  GameSupport::ShippedGame::Options options(int width, int height) {
    GameSupport::ShippedGame::Options o;
    o.width = width;
    o.height = height;
    o.build = loaded && started;
    if (host && o.build) {
      o.frame = [this](float dt) { host->frame(dt); };
      o.built = [this](Platform::Scene& scene) { host->attach(scene); };
    }
    return o;
  }

  Game::GameContent content;
  std::unique_ptr<Platform::Desktop::DesktopHost> host;
  bool loaded = false;
  bool started = true;
};

class GameRig : public RigSetup, public GameSupport::ShippedGame {
 public:
  // Without `render` the scene runs on its own, with no window or drawing:
  // the same game, faster, for tests that only play.
  explicit GameRig(const std::string& folder = shippedContent(), bool render = true,
                   int width = 540, int height = 960)
      : RigSetup(folder, render, width, height),
        ShippedGame(std::move(RigSetup::content), RigSetup::options(width, height)) {}
  ~GameRig() {
    if (ready() && host) host->detach();
  }

  bool ready() const { return loaded && started; }
  using ShippedGame::content;

  Platform::Gles3::Bitmap screenshot() const { return host->capture(); }
};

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
    const bool hold = ready && !(careful && game.stoneAtTeeth()) && heldWithoutEating < 30;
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
