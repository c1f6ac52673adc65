// LevelsData: a data asset listing level settings in level order; GetLevel
// cycles through them, so level numbers past the end start again from the
// first setting. LevelTable keeps one per level category.
//
// Where the list cannot answer (it is empty, or the level number is
// negative), GetLevel writes one error line naming the fault and returns
// none instead of indexing outside the list.
#pragma once

#include <memory>
#include <vector>

#include "auxiliary/LevelsSetting.hpp"

class LevelsData {
 public:
  // Authored.
  std::vector<std::shared_ptr<LevelsSetting>> _levels;

  // The setting at `level` modulo the number of settings, or null.
  LevelsSetting* GetLevel(int level) const;
};
