// Every authored field of the window components reaches a copy made from its
// template; a field the copy constructor lost would fail here by name.
#include "support/AuthoredCopy.hpp"

#include <gtest/gtest.h>

#include "animation/TweenAppendSequence.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/TextLabel.hpp"
#include "windows/IWindow.hpp"
#include "windows/SettingsController.hpp"
#include "windows/WindowManager.hpp"
#include "windows/Window_Result.hpp"

using namespace QUOSK::WindowsManager;
using CornTest::AuthoredCopy;

namespace {

// The fields are filled before copyOf runs, and the check then compares the copy with the filled
// original. The names passed to the macro say what is compared, so a new field needs both an
// assignment and an entry in that list.
TEST(AuthoredCopyTest, WindowsAndTheirManager) {
  AuthoredCopy t;
  auto& window = t.authored<Window_Result>();
  window.state = WindowStates::disabled;
  window.window = Windows::Result;
  window.canvas = t.outside<Platform::Canvas>();
  window._score = t.outside<Platform::TextLabel>();
  EXPECT_COPIED_FIELDS(t.copyOf(window), window, state, window, canvas, _score);

  auto& manager = t.authored<WindowManager>();
  // One entry is enough to tell a copied list from one that arrived empty.
  manager._windows = {t.outside<Window_Result>()};
  EXPECT_COPIED(t.copyOf(manager), manager, _windows);
}

TEST(AuthoredCopyTest, SettingsController) {
  AuthoredCopy t;
  auto& a = t.authored<SettingsController>();
  a._animator = t.outside<QUOSK::Animations::TweenAppendSequence>();
  a._settingsButton = t.outside<Platform::Button>();
  a._vibro = t.outside<Platform::Button>();
  a._sound = t.outside<Platform::Button>();
  a._vibroIcon = t.outside<Platform::Image>();
  a._soundIcon = t.outside<Platform::Image>();
  // The red, green and blue values all differ, so a copy that swapped two of them, say 0.1 and
  // 0.2, would not compare equal.
  a._offColor = Platform::Color(0.1f, 0.2f, 0.3f, 1);
  EXPECT_COPIED_FIELDS(t.copyOf(a), a, _animator, _settingsButton, _vibro, _sound, _vibroIcon,
                       _soundIcon, _offColor);
}

}  // namespace
