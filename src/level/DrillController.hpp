// The drill that accompanies the cob: it keeps a fixed offset from the current
// cob and turns its bit and chuck by the cob's latest per-tick angle. Hidden
// until the first cob is announced, it follows every new cob and hides when a
// level ends. The level controller initialises and releases it.
#pragma once

#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/RuntimeState.hpp"

namespace Corn::LevelSystem {

class CornController;
class LevelController;

class DrillController : public Platform::Component {
 public:
  // Authored.
  Platform::Vector3 offset{0, 0, 0};  // world position relative to the cob's
  Platform::Ref<Platform::Transform> bitAndChuck;
  Platform::Vector3 rotationAxis{0, 0, 1};  // in bitAndChuck's own space

  DrillController() = default;
  DrillController(const DrillController& other);
  ~DrillController() override;

  Platform::Transform* Transform() const;

  void Init(LevelController* levelController);
  void Release();

 protected:
  void awake() override;
  void fixedUpdate() override;
  void onDestroy() override;

 private:
  void CornSpawnedHandler(CornController* cornController);
  void LevelCompleteHandleer(int levelIndex, bool win);

  Platform::RuntimeState<Platform::Ref<LevelController>> levelController;
  Platform::RuntimeState<Platform::Ref<CornController>> cornController;
  Platform::RuntimeState<Platform::Ref<Platform::Transform>> transform_;
  Platform::RuntimeState<Platform::TurnMemo> turn_;
  Platform::Connections _subscriptions;  // the level controller's events
};

}  // namespace Corn::LevelSystem
