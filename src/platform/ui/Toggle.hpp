// Toggle: an on/off switch. A click flips it while it is interactable; every
// change of the state raises onValueChanged with the new state, and the
// check-mark graphic is shown while it is on (through its tint's alpha).
#pragma once

#include "platform/Event.hpp"
#include "platform/Ref.hpp"
#include "platform/ui/Selectable.hpp"

namespace Platform {

class Toggle : public Selectable, public PointerClickReceiver {
 public:
  // Authored: the check mark.
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the state changes.
  void setIsOn(bool on);
  // For setting up from saved state: no event.
  void setIsOnWithoutNotify(bool on);

 protected:
  void onEnable() override;
  void onPointerClick(const PointerEventData& e) override;

 private:
  void showCheckMark();

  bool isOn_ = false;
};

}  // namespace Platform
