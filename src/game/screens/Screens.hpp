// The developer screens that `corn --screen NAME` shows instead of the game:
// scenes that put one library piece (or a few) in front of a developer to try
// by hand. main() asks for them by name.
//
//   vibration-console  the vibration test console (VibrationConsoleScreen.hpp)
//   workshop           the auxiliary components together (WorkshopScreen.hpp)
#pragma once

#include <span>
#include <string_view>

#include "platform/Scene.hpp"

namespace Game {

std::span<const std::string_view> screenNames();
bool hasScreen(std::string_view name);
// Builds the named screen into the empty `scene`; false for an unknown name.
bool buildScreen(std::string_view name, Platform::Scene& scene);

}  // namespace Game
