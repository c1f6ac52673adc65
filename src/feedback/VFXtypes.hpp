// The kinds of pooled particle effect the effect pool knows, held in a class
// of their own so content and code name them the same way.
#pragma once

#include <string>

namespace QUOSK::Visual {

class VFXtypes {
 public:
  enum class VFXTypes { hair = 0, spray = 1, plusOne = 2, coinShower = 3, flyingCoins = 4 };
};

// The member's name ("spray"); the number for a value outside the list.
std::string toString(VFXtypes::VFXTypes type);

}  // namespace QUOSK::Visual
