// The window kinds and states the window manager shows and hides by. The
// values are fixed: authored scenes store them as numbers.
#pragma once

#include <cstdint>

namespace QUOSK::WindowsManager {

enum class Windows : std::int32_t { Menu = 0, Gameplay = 1, Result = 2 };

enum class WindowStates : std::int32_t { enabled = 0, disabled = 1 };

}  // namespace QUOSK::WindowsManager
