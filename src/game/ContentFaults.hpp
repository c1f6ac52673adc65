// Draws the faults of a reloaded content folder over the game (--watch-content):
// one line per fault, as --check-content prints them, on a panel of its own
// above every window, so the game goes on beneath. No faults removes it.
#pragma once

#include <string>
#include <vector>

namespace Platform {
class Scene;
}

namespace Game {

void showContentFaults(Platform::Scene& scene, const std::vector<std::string>& faults);

}  // namespace Game
