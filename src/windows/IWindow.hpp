// IWindow: the base of every window, a canvas with this component on the same
// object. The window manager shows and hides windows by kind; a window shows
// by enabling its canvas and hides by disabling it, so its object and the
// components under it keep running while it is hidden. Each change is
// announced through onShow, which the tap area's graphic follows.
//
// At its first frame a window applies its authored state through Show() or
// Hide(), raising onShow once. Show() and Hide() never touch `state`: the
// window manager records the state before it calls them.
//
// `canvas` is filled in by the validation hook; a window whose hook never ran
// (a scene built in code) takes the canvas on its object at creation.
#pragma once

#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Ref.hpp"
#include "platform/ui/Canvas.hpp"
#include "windows/WindowKinds.hpp"

namespace QUOSK::WindowsManager {

class IWindow : public Platform::Component {
 public:
  // True when the window has been shown, false when it has been hidden.
  Platform::Event<bool> onShow;
  // Authored initial state; afterwards the window manager's record.
  WindowStates state = WindowStates::enabled;
  // Authored kind.
  Windows window = Windows::Menu;
  // The canvas on the same object.
  Platform::Ref<Platform::Canvas> canvas;

  virtual void Show();
  virtual void Hide();
  // A hook for windows that prepare themselves for an outcome; does nothing here.
  virtual void SetUp(bool result);

 protected:
  void awake() override;
  void start() override;
  void onValidate() override;
};

}  // namespace QUOSK::WindowsManager
