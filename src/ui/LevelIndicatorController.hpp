// LevelIndicatorController: the row of icons, one per cob of the current
// level. It makes poolCapacity icons once at creation (hidden) and reuses them
// for every level: the current level's icons fade in at the first frame, a won
// cob's icon changes to the gathered picture, and on the next level or a
// reload every shown icon fades out; once the slowest has gone, the icons of
// the level current by then fade in with the regular picture.
//
// A level with more cobs than poolCapacity is an authoring fault the row
// survives: it shows the icons it has, leaves later cobs without one, and
// writes one warning per such level at creation, naming the level.
#pragma once

#include <cstdint>
#include <vector>

#include "level/LevelController.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Ref.hpp"
#include "ui/CornIndicatorController.hpp"

namespace Corn::UI {

class LevelIndicatorController : public Platform::Component {
 public:
  Platform::Ref<CornIndicatorController> cornIndicatorTemplate;
  Platform::Ref<LevelSystem::LevelController> levelController;
  // At least the largest number of cobs of any level.
  int poolCapacity = 5;
  std::vector<Platform::Ref<CornIndicatorController>> indicators;
  // Icons whose fade-out has been started and has not ended yet.
  Platform::RuntimeState<std::int32_t> animatedIndicators{0};

 protected:
  void awake() override;
  void start() override;

 private:
  void InitLevel(int levelIndex);
  void LevelHandler(int levelIndex);
  void CornDoneHandler(bool win);
  void IndicatorReleasedHandler(CornIndicatorController* sender);
  int cobsOf(int levelIndex) const;
  void warnAboutLongLevels() const;

  Platform::Connections _subscriptions;
};

}  // namespace Corn::UI
