// LevelTable: an authored table from level category (Temp) to the category's
// LevelsData. GetLevel guesses that the entry of type t sits at index t (true
// of a table sorted by SortByLevelType with one entry per type from 0 on) and
// walks from there, so an unsorted table can miss an entry it holds; a miss
// writes "No such categorie" to the error log and returns none.
//
// A table with no entries, or a category whose number is negative, has no
// index to start from: GetLevel answers none with the same error line rather
// than reading outside the list.
#pragma once

#include <memory>
#include <vector>

#include "auxiliary/LevelsData.hpp"
#include "auxiliary/Temp.hpp"

class LevelTable {
 public:
  // One category.
  class Level {
   public:
    Temp levelType = Temp::None;
    std::shared_ptr<LevelsData> levelData;
  };

  // Authored: the categories.
  std::vector<Level> _level;

  // By levelType, ascending; entries of equal type end in no defined order.
  void SortByLevelType();
  // The category entry of that type, or null with the error line.
  const Level* GetLevel(Temp levelType) const;
};
