/*
 * Maps a screen's name to the function that builds it. The names array answers listing and lookup,
 * while buildScreen() compares the name itself, so a new screen needs an entry in both or the two
 * will disagree.
 */
#include "game/screens/Screens.hpp"

#include <algorithm>
#include <array>

#include "game/screens/VibrationConsoleScreen.hpp"
#include "game/screens/WorkshopScreen.hpp"

namespace Game {

namespace {

constexpr std::array<std::string_view, 2> names = {"vibration-console", "workshop"};

}  // namespace

std::span<const std::string_view> screenNames() {
  return names;
}

bool hasScreen(std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool buildScreen(std::string_view name, Platform::Scene& scene) {
  if (name == "vibration-console") {
    buildVibrationConsoleScreen(scene);
    return true;
  }
  if (name == "workshop") {
    buildWorkshopScreen(scene);
    return true;
  }
  return false;
}

}  // namespace Game
