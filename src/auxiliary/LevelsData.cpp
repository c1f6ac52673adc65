/*
 * Maps a level number onto the settings list after turning away the two inputs the modulo cannot
 * take.
 */
#include "auxiliary/LevelsData.hpp"

#include <string>

#include "platform/Log.hpp"

LevelsSetting* LevelsData::GetLevel(int level) const {
  if (_levels.empty()) {
    Platform::Log::error("LevelsData: no level settings to look up level " + std::to_string(level) +
                         " in");
    return nullptr;
  }
  if (level < 0) {
    Platform::Log::error("LevelsData: level " + std::to_string(level) +
                         " is negative; level numbers start at 0");
    return nullptr;
  }
  // With three settings, level 7 gives index 1. The list keeps ownership of what is returned.
  return _levels[static_cast<size_t>(level) % _levels.size()].get();
}
