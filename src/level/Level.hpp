// One entry of the level list: the cobs of a level, in play order. The level
// controller plays its cobs one after another; a level is passed when the last
// is done.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Ref.hpp"

namespace Corn::LevelSystem {

class CornController;

struct Level {
  // An authored label for the people making levels; play never reads it.
  std::string title;
  // Cob templates (CornController on the root of a template tree), copied by
  // the level controller when their turn comes. At least one.
  std::vector<Platform::Ref<CornController>> cornReferences;
};

// Level lists are data assets: copies of a level controller share one list.
using LevelList = std::vector<Level>;

}  // namespace Corn::LevelSystem
