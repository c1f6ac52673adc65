#include "game/DemoScene.hpp"

#include <cstdio>
#include <string>

#include "platform/Event.hpp"
#include "platform/HeadlessDriver.hpp"
#include "platform/Log.hpp"
#include "platform/Ref.hpp"
#include "platform/Scene.hpp"

namespace Game {

namespace {

using namespace Platform;

// Turns its object and counts the seeds it "eats", one every 0.25 s.
class DemoCob : public Component {
 public:
  Event<int> onSeedEaten;
  float degreesPerSecond = 90;

 protected:
  void start() override { startRoutine(eat()); }
  void update() override {
    transform().rotate(Vector3(1, 0, 0), degreesPerSecond * time().deltaTime);
  }

 private:
  Routine eat() {
    for (int seed = 1; seed <= 8; ++seed) {
      co_await WaitSeconds{0.25f};
      onSeedEaten.raise(seed);
    }
  }
};

class DemoReporter : public Component {
 public:
  Ref<DemoCob> cob;
  int eaten = 0;

 protected:
  void awake() override {
    if (cob) cob->onSeedEaten.subscribe(this, &DemoReporter::SeedEatenHandler);
  }
  void onDestroy() override {
    if (cob) cob->onSeedEaten.unsubscribe(this, &DemoReporter::SeedEatenHandler);
  }

 private:
  void SeedEatenHandler(int seed) {
    eaten = seed;
    std::printf("  t=%.2fs seed %d eaten, cob at %.0f degrees\n", time().time, seed,
                static_cast<double>(cob->transform().localEulerAngles().x));
    if (seed == 8) destroy(&cob->gameObject());
  }
};

}  // namespace

int runDemo(float seconds) {
  std::printf("corn: the game is not yet playable; running the runtime demo headless.\n");
  Scene scene;
  GameObject* templ = scene.createTemplate("Cob");
  templ->addComponent<DemoCob>();

  GameObject* cobObject = scene.instantiate(*templ);
  // Authored references are filled before the creation hook runs: build the
  // object inactive, fill the field, then activate it.
  GameObject* reporterObject = scene.createObject("Reporter");
  reporterObject->setActive(false);
  auto* reporter = reporterObject->addComponent<DemoReporter>();
  reporter->cob = cobObject->getComponent<DemoCob>();
  reporterObject->setActive(true);

  HeadlessDriver driver(scene, 1.0f / 60.0f);
  driver.runFor(seconds);
  std::printf("corn: %llu frames, %.2f s of game time, %d seeds eaten, cob %s\n",
              static_cast<unsigned long long>(scene.time().frameCount), scene.time().time,
              reporter->eaten, reporter->cob ? "still there" : "destroyed");
  return 0;
}

}  // namespace Game
