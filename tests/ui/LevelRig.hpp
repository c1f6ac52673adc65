// A small level for the gameplay interface's tests: a real level controller
// and character playing real cobs, each assembled from one slice of seeds and
// one of obstacles. Seeds are eaten the way a contact of the teeth eats them
// (the seed raises its onDisable), so scores, the cob's end and the next cob
// come from the level flow itself.
#pragma once

#include <memory>
#include <vector>

#include "character/CharacterController.hpp"
#include "level/CornAssembly.hpp"
#include "level/CornController.hpp"
#include "level/CornGenerator.hpp"
#include "level/CornSlice.hpp"
#include "level/LevelController.hpp"
#include "level/ObstacleController.hpp"
#include "level/SeedController.hpp"
#include "level/SeedData.hpp"
#include "level/SliceGenerator.hpp"
#include "platform/HeadlessDriver.hpp"
#include "platform/Scene.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "progress/PlayerStatistics.hpp"

namespace UiTest {

using namespace Corn::LevelSystem;

class LevelRig {
 public:
  Platform::Scene scene;
  Platform::HeadlessDriver driver{scene, 0.02f};
  LevelController* level = nullptr;
  CharacterController* character = nullptr;
  bool eating = false;

  LevelRig() {
    QUOSK::PlayerStats::PlayerStatistics::resetForTests();
    eatingToken_ = CharacterController::isEating.subscribe([this](bool e) { eating = e; });
  }
  ~LevelRig() { CharacterController::isEating.unsubscribe(eatingToken_); }
  LevelRig(const LevelRig&) = delete;
  LevelRig& operator=(const LevelRig&) = delete;

  // A cob template with this many edible seeds and obstacles.
  CornController* cobTemplate(int seeds, int obstacles = 1) {
    Platform::GameObject* root = scene.createTemplate("cob");
    auto* cob = root->addComponent<CornController>();
    cob->accelerationTime = 0.04f;
    cob->endOffset = {0, 0, 1000};  // never reached in a test
    cob->cornSpeed = 0.01f;
    auto* structure = root->addComponent<CornGenerator>();
    structure->_level = {{sliceTemplate(seeds, false), 1}};
    if (obstacles > 0) structure->_level.push_back({sliceTemplate(obstacles, true), 1});
    AssembleCorn(*structure);
    return cob;
  }

  // The level controller over one level of these cobs, with the character;
  // `before` runs on it before it comes alive, for components that subscribe
  // to it in their creation hook.
  template <class Before>
  void build(const std::vector<CornController*>& cobs, Before before) {
    auto list = std::make_shared<LevelList>(1);
    for (CornController* c : cobs) (*list)[0].cornReferences.emplace_back(c);
    character = scene.createObject("character")->addComponent<CharacterController>();
    Platform::GameObject* o = scene.createObject("level");
    o->setActive(false);
    level = o->addComponent<LevelController>();
    level->levels = list;
    level->character = character;
    before(*level);
    o->setActive(true);
    driver.step(2);  // the cob is announced and the character attaches to it
  }

  CornController* cob() const { return level->Corn(); }

  // The finger goes down: the cob spins up and the teeth engage.
  void hold() {
    cob()->Play();
    driver.runUntil([this] { return eating; }, 50);
  }
  // The finger lifts: the teeth lift, the cob keeps turning.
  void release() { cob()->Stop(); }

  // The next `n` uneaten seeds of the current cob touch the teeth.
  void eat(int n) {
    for (SeedController* s : seeds(false)) {
      if (n == 0) return;
      if (!s->MeshRenderer()->enabled()) continue;
      s->onDisable.raise(s);
      --n;
    }
  }
  // An obstacle of the current cob touches the teeth.
  void hitObstacle() {
    std::vector<SeedController*> found = seeds(true);
    if (!found.empty()) found.front()->onDisable.raise(found.front());
  }

 private:
  CornSlice* sliceTemplate(int count, bool obstacles) {
    Platform::GameObject* seed = scene.createTemplate(obstacles ? "obstacle" : "seed");
    SeedController* s =
        obstacles ? seed->addComponent<ObstacleController>() : seed->addComponent<SeedController>();
    s->data = seedData_;
    Platform::GameObject* slice = scene.createTemplate("slice");
    auto* own = slice->addComponent<CornSlice>();
    auto* layout = slice->addComponent<SliceGenerator>();
    layout->seedTemplate = seed;
    layout->count = count;
    LayOutSeeds(*layout);
    return own;
  }

  std::vector<SeedController*> seeds(bool obstacles) const {
    std::vector<SeedController*> out;
    for (const auto& slice : cob()->cornGenerator->CornSlices()) {
      for (const auto& s : slice->Seeds()) {
        if ((dynamic_cast<ObstacleController*>(s.get()) != nullptr) == obstacles) {
          out.push_back(s.get());
        }
      }
    }
    return out;
  }

  std::shared_ptr<SeedData> seedData_ = std::make_shared<SeedData>();
  Platform::EventToken eatingToken_;
};

}  // namespace UiTest
