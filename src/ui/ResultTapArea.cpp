/*
 * Hands a click on the result screen to its controller, if assigned.
 */
#include "ui/ResultTapArea.hpp"

namespace Corn::UI {

void ResultTapArea::onPointerClick(const Platform::PointerEventData&) {
  if (resultCanvas) resultCanvas->ClickHandler();
}

}  // namespace Corn::UI
