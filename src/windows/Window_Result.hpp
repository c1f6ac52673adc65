// The result window: shown by the result screen at the end of a level. When
// shown it writes the score counter's total at that moment into _score; later
// changes of the total do not update it.
#pragma once

#include "platform/Ref.hpp"
#include "platform/ui/TextLabel.hpp"
#include "windows/IWindow.hpp"

class Window_Result : public QUOSK::WindowsManager::IWindow {
 public:
  Platform::Ref<Platform::TextLabel> _score;

  void Show() override;
};
