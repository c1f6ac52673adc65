#include "analytics/AddAnalytics.hpp"

#include "analytics/Analytics.hpp"
#include "analytics/LvlEvents.hpp"
#include "platform/Scene.hpp"
#include "platform/analytics/SdkPump.hpp"

namespace Game {

Platform::GameObject* addAnalytics(Platform::Scene& scene) {
  scene.service<Platform::SdkPump>();
  // Two assemblers of one scene must not make every event go out twice.
  if (auto* existing = scene.findObjectOfType<QUOSK::Analytics::LvlEvents>()) {
    return &existing->gameObject();
  }
  Platform::GameObject* object = scene.createObject("Analytics");
  object->addComponent<QUOSK::Analytics::LvlEvents>();
  object->addComponent<QUOSK::Analytics::Analytics>();
  return object;
}

}  // namespace Game
