/*
 * Subscribes to a window's show event and sets each target active or inactive to the opposite of
 * what it reports.
 */
#include "ui/HiddenWhileWindowShown.hpp"

namespace Corn::UI {

void HiddenWhileWindowShown::awake() {
  if (QUOSK::WindowsManager::IWindow* w = window.get()) {
    _subscriptions += w->onShow.connect(this, &HiddenWhileWindowShown::WindowShown);
  }
}

void HiddenWhileWindowShown::WindowShown(bool shown) {
  for (const auto& target : targets) {
    if (Platform::GameObject* o = target.get()) o->setActive(!shown);
  }
}

}  // namespace Corn::UI
