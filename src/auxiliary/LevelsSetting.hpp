// LevelsSetting: the authored settings of one level, as a data asset that
// LevelsData lists. It carries no fields yet; content refers to it by identity.
#pragma once

#include <string>

class LevelsSetting {
 public:
  // The asset's name, so a look-up can be told apart in logs and tools.
  std::string name;
};
