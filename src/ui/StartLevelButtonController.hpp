// StartLevelButtonController: brings the first cob of a level into play.
// Each time it is enabled it waits for one press of the primary pointer that
// lands on no interface element and then asks the current cob to appear. It
// switches two authored sets of objects, the waiting set (disableOnClick,
// active until the cob has appeared and again from the next level on) and the
// playing set (enableOnClick, active while a cob is in play), and keeps the
// level label ("LEVEL " and the saved level plus one) current.
//
// Layout this relies on: the component sits on an object of the waiting set,
// so it is enabled, and its start tap armed, again at every next level or
// reload; the tap area sits in the playing set, since its full-screen target
// would otherwise count as an interface element under every start tap. Later
// cobs of a level come into view by themselves (the level controller asks
// them to appear), and their onCornAppeared brings the playing set back.
//
// The event handlers are subscribed from creation to destruction, so they run
// while the component's own object is inactive.
#pragma once

#include <vector>

#include "level/LevelController.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/TextLabel.hpp"
#include "ui/TapArea.hpp"

namespace Corn::UI {

class StartLevelButtonController : public Platform::Component {
 public:
  Platform::Ref<Platform::Button> button;  // carried for the layout; unused
  std::vector<Platform::Ref<Platform::GameObject>> disableOnClick;
  std::vector<Platform::Ref<Platform::GameObject>> enableOnClick;
  Platform::Ref<LevelSystem::LevelController> level;
  Platform::Ref<Platform::TextLabel> levelLabel;
  Platform::Ref<TapArea> _tapArea;

  // Whether the primary pointer is over any element that takes the pointer
  // now, on any visible canvas of the current scene. With several touches
  // down, the primary pointer is the one down the longest; with none, the
  // mouse.
  static bool IsPointerOverUIObject();

 protected:
  void awake() override;
  void onEnable() override;

 private:
  Platform::Routine WaitForTap();
  void ClickHandler();
  void CornAppearedHandler();
  void CornDoneHandler(bool win);
  void NextLevelHandler(int levelIndex);
  void setLabel();
  static void setActive(const std::vector<Platform::Ref<Platform::GameObject>>& set, bool active);

  Platform::Connections _subscriptions;
};

}  // namespace Corn::UI
