// The play the game-frame and cob-load benchmarks share: the gameplay scene
// with its eating trigger cut down to a mouth at the top of the cob, a level
// of one cob of 600 or 6,000 seeds (rings of 20, so a larger cob is a longer
// one and only the rings passing the mouth are touched), and the score
// counter, heat bar and effects over it authored as content authors them.
//
// Geometry: seeds sit on rings of radius 0.3 about the cob's +X axis; the
// mouth is a box one ring and a half wide at the top of the cob. The cob
// turns twice while a ring passes under the mouth, so every seed is eaten as
// it turns past the teeth, a few a frame.
#pragma once

#include <memory>
#include <string>

#include "../tests/support/GameplayScene.hpp"
#include "animation/TweenAppendSequence.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextLabel.hpp"
#include "ui/HeatBar.hpp"
#include "ui/ScoreCounter.hpp"

namespace Bench {

using namespace GameplayTest;

inline constexpr int kSeedsPerRing = 20;
inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr float kSeedRadius = 0.3f;  // the ring radius of the gameplay scene

inline CobShape cobOf(int seeds) {
  return {.rings = std::string(static_cast<size_t>(seeds / kSeedsPerRing), 's'),
          .seedsPerRing = kSeedsPerRing,
          .angularSpeed = 720,
          .cornSpeed = 0.5f};
}

// The eating trigger as a mouth: a ring and a half along the cob, a few seeds
// across, touching the top of the rings.
inline void mouthSizedTeeth(GameplayScene& game) {
  game.teeth->setSize(Vector3(1.5f * kRingSpacing, 0.1f, 0.15f));
  game.teeth->gameObject().transform().setLocalPosition(Vector3(0, kSeedRadius, 0));
}

// Bursts as content authors them: a short life, so a few dozen live at once.
inline void authorBursts(CornController& cobTemplate) {
  Platform::ParticleSystem* ps = cobTemplate.particleSystem.get();
  ps->main.startLifetime = 0.5f;
  ps->main.maxParticles = 200;
}

// The score counter with its multiplier punch and fire effect, and the heat
// bar, over `level`, subscribed before it comes alive as in the gameplay scene.
inline void addInterface(GameplayScene& game, LevelController& level) {
  Platform::Scene& s = game.scene;
  GameObject* ui = s.createObject("interface");
  ui->setActive(false);
  auto* counter = ui->addComponent<Corn::UI::ScoreCounter>();
  counter->levelController = &level;
  counter->_cornToUpMultiplier = 10;
  counter->scoreValue =
      s.createObject("score", &ui->transform())->addComponent<Platform::TextLabel>();
  GameObject* holder = s.createObject("multiplier", &ui->transform());
  holder->setActive(false);
  counter->_multiplierHolder = holder->addComponent<Platform::TextLabel>();
  auto* punch = holder->addComponent<QUOSK::Animations::TweenAppendSequence>();
  punch->controlableByScript = true;
  punch->hasScale = true;
  punch->_useDefaultClickAnim = false;
  punch->_animationsSequence.resize(1);
  punch->_animationsSequence[0].startScale = {1.4f, 1.4f, 1.4f};
  QUOSK::Animations::TweenAppendSequence::Animations settle;
  settle.animType = QUOSK::Animations::TweenAppendSequence::AnimTypes::scale;
  settle.changeVector = {1, 1, 1};
  settle.duration = 0.25f;
  punch->_animationsSequence[0].animationsSimultanious.push_back(settle);
  counter->_animator = punch;
  Platform::ParticleSystem* fire =
      s.createObject("fire", &ui->transform())->addComponent<Platform::ParticleSystem>();
  fire->main.playOnAwake = false;
  fire->main.startLifetime = 0.6f;
  fire->main.maxParticles = 100;
  fire->emission.rateOverTime = 40;
  counter->_fireEffect = fire;
  counter->_bar = s.createObject("bar", &ui->transform())->addComponent<Platform::Image>();
  counter->_checkMark = s.createObject("check", &ui->transform())->addComponent<Platform::Image>();
  auto* heat = ui->addComponent<Assets::Code::UI::HeatBar>();
  heat->levelController = &level;
  heat->bar = s.createObject("heat", &ui->transform())->addComponent<Platform::Image>();
  heat->heatGradient = Platform::Gradient({{Platform::Colors::white, 0.0f}}, {{1.0f, 0.0f}});
  ui->setActive(true);
}

// A gameplay scene whose one level is one cob of `seeds` seeds, started with
// its interface; the first cob is loaded, not yet brought in.
struct CobGame {
  explicit CobGame(int seeds) : seeds(seeds) {
    game.driver.setFrameTime(kFrame);
    game.scene.service<Platform::PhysicsWorld>().reserve(2 * static_cast<size_t>(seeds) + 64, 256);
    game.scene.reserveComponents(64);
    mouthSizedTeeth(game);
    cobTemplate = game.cob(cobOf(seeds));
    authorBursts(*cobTemplate);
    game.addLevel({cobTemplate});
    game.log.reset();  // the test scene's event journal allocates for every line
    game.start([&](LevelController& level) { addInterface(game, level); });
  }

  // Loads the next cob when the last one is gone (the level repeats), brings
  // it in and plays it up to its first eaten seed.
  void nextCob() {
    if (game.corn() == nullptr) game.level->LoadNextCorn();
    game.appear();
    game.play();
    game.runUntil([&] { return game.corn()->Score() > 0; }, 1000);
  }

  GameplayScene game;
  int seeds;
  CornController* cobTemplate = nullptr;
};

}  // namespace Bench
