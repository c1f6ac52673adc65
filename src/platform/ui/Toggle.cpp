/*
 * Keeps an on/off state and mirrors it in the alpha of a graphic's tint. A left click goes through
 * the notifying setter, while the quiet setter and enabling refresh only the graphic.
 */
#include "platform/ui/Toggle.hpp"

#include "platform/ui/PointerEventData.hpp"

namespace Platform {

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  // The graphic is updated before the event goes out, so listeners run with state and picture
  // already in step.
  showCheckMark();
  onValueChanged.raise(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  showCheckMark();
}

void Toggle::onEnable() {
  Selectable::onEnable();
  showCheckMark();
}

void Toggle::onPointerClick(const PointerEventData& e) {
  if (e.button == MouseButton::Left && isInteractable()) setIsOn(!isOn_);
}

void Toggle::showCheckMark() {
  if (Graphic* g = graphic.get()) {
    Color t = g->tint();
    t.a = isOn_ ? 1.0f : 0.0f;
    g->setTint(t);
  }
}

}  // namespace Platform
