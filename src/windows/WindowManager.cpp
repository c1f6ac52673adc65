/*
 * Walks the window list and shows or hides windows by kind and recorded state. Show and Hide
 * change the record before calling the window's own method, so an onShow listener already finds
 * the new state.
 */
#include "windows/WindowManager.hpp"

namespace QUOSK::WindowsManager {

// With a shown gameplay window listed before a hidden result window, Show(Windows::Result, false)
// hides gameplay first and then shows the result.
void WindowManager::Show(Windows window, bool additive) {
  for (const Platform::Ref<IWindow>& ref : _windows) {
    IWindow* w = ref.get();
    if (!w) continue;
    if (w->window == window) {
      if (w->state == WindowStates::disabled) {
        w->state = WindowStates::enabled;
        w->Show();
      }
    } else if (!additive && w->state == WindowStates::enabled) {
      w->state = WindowStates::disabled;
      w->Hide();
    }
  }
}

void WindowManager::Hide(Windows window) {
  for (const Platform::Ref<IWindow>& ref : _windows) {
    IWindow* w = ref.get();
    if (w && w->window == window && w->state == WindowStates::enabled) {
      w->state = WindowStates::disabled;
      w->Hide();
    }
  }
}

void WindowManager::SetUp() {
  for (const Platform::Ref<IWindow>& ref : _windows) {
    IWindow* w = ref.get();
    if (!w) continue;
    if (w->state == WindowStates::disabled) {
      w->Hide();
    } else {
      w->Show();
    }
  }
}

void WindowManager::SetUp(Windows window, bool value) {
  for (const Platform::Ref<IWindow>& ref : _windows) {
    IWindow* w = ref.get();
    // The recorded state stays untouched; the base SetUp does nothing, so just windows that
    // override it react.
    if (w && w->window == window) w->SetUp(value);
  }
}

}  // namespace QUOSK::WindowsManager
