// Selectable: the base of the interface's controls (buttons, toggles, text
// fields). It keeps the interactable flag and shows the control's state by
// tinting its target graphic: normal, pressed (between a press on it and the
// release), disabled (not interactable). The tint is the graphic's tint, not
// its colour, so game code may recolour the graphic freely.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/PointerReceivers.hpp"
#include "platform/ui/UIGroupChangeReceiver.hpp"

namespace Platform {

class Selectable : public Component,
                   public PointerDownReceiver,
                   public PointerUpReceiver,
                   public UIGroupChangeReceiver {
 public:
  struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  };

  // Authored: the graphic that shows the state, and the tints per state.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  Selectable() = default;
  // The pressed state is the original's moment, not an authored value.
  Selectable(const Selectable& other) = default;

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // Its own flag, the UI groups above it, and enabled on an active object.
  bool isInteractable() const;
  bool isPressed() const { return pressed_; }

 protected:
  // Derived controls that override these call the base first.
  void onEnable() override;
  void onDisable() override;
  void onPointerDown(const PointerEventData& e) override;
  void onPointerUp(const PointerEventData& e) override;
  void onUIGroupChanged() override;

  void applyTint();

 private:
  bool interactable_ = true;
  RuntimeState<bool> pressed_{false};  // a copy is not held down
};

}  // namespace Platform
