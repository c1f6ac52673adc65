// Button: a control that raises onClick when it is clicked (pressed and
// released over it with the primary button) while it is interactable.
// Listeners are added and removed with onClick.subscribe / unsubscribe.
#pragma once

#include "platform/Event.hpp"
#include "platform/ui/Selectable.hpp"

namespace Platform {

class Button : public Selectable, public PointerClickReceiver {
 public:
  Event<> onClick;

  // Clicks the button from code (tools, tests), under the same rule as a
  // pointer: nothing happens unless it is interactable.
  void click();

 protected:
  void onPointerClick(const PointerEventData& e) override;
};

}  // namespace Platform
