// Hides objects of one window while another window shows over it: the
// settings button and panel of the menu while the result screen is up, where
// the result's tap area takes every touch and the button could only sit
// there dimmed, looking usable and doing nothing. Shown again when that
// window hides.
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "windows/IWindow.hpp"

namespace Corn::UI {

class HiddenWhileWindowShown : public Platform::Component {
 public:
  Platform::Ref<QUOSK::WindowsManager::IWindow> window;
  std::vector<Platform::Ref<Platform::GameObject>> targets;

 protected:
  void awake() override;

 private:
  void WindowShown(bool shown);

  Platform::Connections _subscriptions;
};

}  // namespace Corn::UI
