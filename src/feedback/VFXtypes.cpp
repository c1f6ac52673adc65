/*
 * Writes effect types as text; an empty table lookup falls back to digits.
 */
#include "feedback/VFXtypes.hpp"

namespace QUOSK::Visual {

std::string toString(VFXtypes::VFXTypes type) {
  const std::string_view name = Platform::enumName(type);
  return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

}  // namespace QUOSK::Visual
