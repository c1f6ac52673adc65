/*
 * Turns presses, enabling and group changes into a tint. Handlers update the state first and then
 * call applyTint, which derives the tint afresh, with not interactable winning over pressed.
 */
#include "platform/ui/Selectable.hpp"

#include "platform/ui/PointerEventData.hpp"
#include "platform/ui/UIGroup.hpp"

namespace Platform {

void Selectable::setInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  // Dropped here so that switching the control back on does not show an old press.
  if (!on) pressed_ = false;
  applyTint();
}

bool Selectable::isInteractable() const {
  return interactable_ && isActiveAndEnabled() && UIGroup::interactableFor(gameObject());
}

void Selectable::onEnable() {
  applyTint();
}

void Selectable::onDisable() {
  pressed_ = false;
  // Set directly, because applyTint would choose the disabled tint for a component that is not
  // enabled.
  if (Graphic* g = targetGraphic.get()) g->setTint(colors.normal);
}

void Selectable::onPointerDown(const PointerEventData& e) {
  if (e.button != MouseButton::Left || !isInteractable()) return;
  pressed_ = true;
  applyTint();
}

void Selectable::onPointerUp(const PointerEventData& e) {
  // Interactability is not asked, so a press still ends if the control was blocked meanwhile.
  if (e.button != MouseButton::Left) return;
  pressed_ = false;
  applyTint();
}

void Selectable::onUIGroupChanged() {
  applyTint();
}

void Selectable::applyTint() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  if (!isInteractable()) {
    g->setTint(colors.disabled);
  } else {
    g->setTint(pressed_ ? colors.pressed : colors.normal);
  }
}

}  // namespace Platform
