// WindowManager: shows and hides the scene's windows by kind and keeps each
// window's recorded state; the one scene-wide instance is reached through
// WindowManager::Instance(). The result screen is its caller in the game.
//
// Every operation visits _windows in array order; several entries may share a
// kind and all of them are handled. A window's Show() or Hide() runs, and its
// onShow is raised, only when its recorded state really changes, except in
// SetUp(), which replays every window's recorded state. Absent entries are
// skipped.
#pragma once

#include <vector>

#include "framework/SceneSingleton.hpp"
#include "platform/Ref.hpp"
#include "windows/IWindow.hpp"
#include "windows/WindowKinds.hpp"

namespace QUOSK::WindowsManager {

class WindowManager : public SceneSingleton<WindowManager> {
 public:
  std::vector<Platform::Ref<IWindow>> _windows;

  // Shows the windows of this kind; without `additive` it hides every other
  // shown window, interleaved in array order.
  void Show(Windows window, bool additive);
  void Hide(Windows window);
  // Calls Show() or Hide() on every window as its recorded state says.
  void SetUp();
  // Calls SetUp(value) on every window of this kind.
  void SetUp(Windows window, bool value);
};

}  // namespace QUOSK::WindowsManager
