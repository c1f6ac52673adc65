// TapAreaGraphic: an invisible pointer target that is enabled exactly while a
// given window is shown, so the tap area on it catches presses only while
// that window is on screen. The tap area's own enable and disable switch the
// same graphic; whichever came last holds.
#pragma once

#include "platform/Event.hpp"
#include "platform/Ref.hpp"
#include "ui/NonDrawingGraphic.hpp"
#include "windows/IWindow.hpp"

namespace Corn::UI {

class TapAreaGraphic : public NonDrawingGraphic {
 public:
  Platform::Ref<QUOSK::WindowsManager::IWindow> window;

 protected:
  void awake() override;

 private:
  void WindowShowHandler(bool state);

  Platform::Connections _subscriptions;
};

}  // namespace Corn::UI
