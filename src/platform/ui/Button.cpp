/*
 * Only a left click reaches click(), which raises the event solely while the button is
 * interactable.
 */
#include "platform/ui/Button.hpp"

#include "platform/ui/PointerEventData.hpp"

namespace Platform {

void Button::click() {
  if (isInteractable()) onClick.raise();
}

void Button::onPointerClick(const PointerEventData& e) {
  if (e.button == MouseButton::Left) click();
}

}  // namespace Platform
