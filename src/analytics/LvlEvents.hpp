// LvlEvents: reports the start and the finish of every level to analytics. It
// listens to the level controller's class-wide LevelStarted and LevelFinished
// and sends "level_start" and "level_finish" through EventsManager, with the
// seconds between the latest start and the finish. Content places one in the
// game's scene (Game::addAnalytics).
//
// Time of "level_finish", read on the device's wall clock (LocalClock, which
// counts in UTC, so a daylight-saving change between start and finish adds or
// takes no hour):
//   - seconds since the latest LevelStarted, truncated toward zero;
//   - negative when the clock was set back in between;
//   - 0 when no LevelStarted came first (there is no start to count from);
//   - kept within the int range should the clock jump by decades.
#pragma once

#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/analytics/LocalClock.hpp"

namespace QUOSK::Analytics {

class LvlEvents : public Platform::Component {
 public:
  void LevelStart(int Level);
  void LevelFinished(bool won, int place, int level);

 protected:
  void awake() override;

 private:
  // The earliest representable time until the first start.
  Platform::RuntimeState<Platform::LocalClock::TimePoint> _lvlStartTime{
      Platform::LocalClock::TimePoint::min()};
  Platform::Connections _subscriptions;
};

}  // namespace QUOSK::Analytics
