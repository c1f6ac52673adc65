/*
 * Copies each state the window announces through onShow onto the graphic's enabled flag.
 */
#include "ui/TapAreaGraphic.hpp"

namespace Corn::UI {

void TapAreaGraphic::awake() {
  NonDrawingGraphic::awake();
  if (window) _subscriptions += window->onShow.connect(this, &TapAreaGraphic::WindowShowHandler);
}

void TapAreaGraphic::WindowShowHandler(bool state) {
  setEnabled(state);
}

}  // namespace Corn::UI
