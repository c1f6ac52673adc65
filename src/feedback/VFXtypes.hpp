// The kinds of pooled particle effect the effect pool knows, held in a class
// of their own so content and code name them the same way: the name table
// below is what effects.json writes.
#pragma once

#include <string>

#include "platform/EnumNames.hpp"

namespace QUOSK::Visual {

class VFXtypes {
 public:
  enum class VFXTypes { hair = 0, spray = 1, plusOne = 2, coinShower = 3, flyingCoins = 4 };
};

inline constexpr Platform::EnumName<VFXtypes::VFXTypes> kVFXTypeNames[]{
    {VFXtypes::VFXTypes::hair, "hair"},
    {VFXtypes::VFXTypes::spray, "spray"},
    {VFXtypes::VFXTypes::plusOne, "plusOne"},
    {VFXtypes::VFXTypes::coinShower, "coinShower"},
    {VFXtypes::VFXTypes::flyingCoins, "flyingCoins"}};
constexpr std::span<const Platform::EnumName<VFXtypes::VFXTypes>> enumNames(VFXtypes::VFXTypes) {
  return kVFXTypeNames;
}

// The member's name ("spray"); the number for a value outside the list.
std::string toString(VFXtypes::VFXTypes type);

}  // namespace QUOSK::Visual
