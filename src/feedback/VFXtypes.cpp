#include "feedback/VFXtypes.hpp"

namespace QUOSK::Visual {

std::string toString(VFXtypes::VFXTypes type) {
  using T = VFXtypes::VFXTypes;
  switch (type) {
    case T::hair:
      return "hair";
    case T::spray:
      return "spray";
    case T::plusOne:
      return "plusOne";
    case T::coinShower:
      return "coinShower";
    case T::flyingCoins:
      return "flyingCoins";
  }
  return std::to_string(static_cast<int>(type));
}

}  // namespace QUOSK::Visual
