/*
 * Sorts the category table and looks entries up by type number. GetLevel returns a pointer into
 * _level, so sorting or resizing the list afterwards can leave it on another entry or dangling.
 */
#include "auxiliary/LevelTable.hpp"

#include <algorithm>

#include "platform/Log.hpp"

void LevelTable::SortByLevelType() {
  std::sort(_level.begin(), _level.end(),
            [](const Level& x, const Level& y) { return x.levelType < y.levelType; });
}

const LevelTable::Level* LevelTable::GetLevel(Temp levelType) const {
  const int t = static_cast<int>(levelType);
  const int n = static_cast<int>(_level.size());
  auto typeAt = [&](int i) { return static_cast<int>(_level[static_cast<size_t>(i)].levelType); };
  const Level* candidate = nullptr;
  if (n > 0 && t >= 0) {
    int index = t;
    if (t >= n) {
      index = n - 1;
    } else if (typeAt(t) > t) {
      index = 0;
      // With types 0, 2, 3 and t = 2, index 2 holds 3, so the walk steps down and finds 2 at index
      // 1.
      for (int i = t; i >= 0; --i) {
        if (typeAt(i) == t) {
          index = i;
          break;
        }
      }
    } else if (typeAt(t) < t) {
      index = n - 1;
      for (int i = t; i < n; ++i) {
        if (typeAt(i) == t) {
          index = i;
          break;
        }
      }
    }
    candidate = &_level[static_cast<size_t>(index)];
  }
  // Index 0 or n - 1 may be just a fallback from a failed walk, so the type is checked again.
  if (candidate && static_cast<int>(candidate->levelType) == t) return candidate;
  Platform::Log::error("No such categorie");
  return nullptr;
}
