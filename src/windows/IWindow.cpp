/*
 * Applies the recorded state at start and turns Show and Hide into a canvas switch followed by
 * onShow, which is raised even when there is no canvas.
 */
#include "windows/IWindow.hpp"

namespace QUOSK::WindowsManager {

void IWindow::onValidate() {
  canvas = getComponent<Platform::Canvas>();
}

void IWindow::awake() {
  if (!canvas) canvas = getComponent<Platform::Canvas>();
}

void IWindow::start() {
  if (state == WindowStates::disabled) {
    Hide();
  } else {
    Show();
  }
}

void IWindow::Show() {
  if (canvas) canvas->setEnabled(true);
  onShow.raise(true);
}

void IWindow::Hide() {
  if (canvas) canvas->setEnabled(false);
  onShow.raise(false);
}

void IWindow::SetUp(bool) {}

}  // namespace QUOSK::WindowsManager
