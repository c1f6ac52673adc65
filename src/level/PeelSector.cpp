/*
 * Defaults copying and destruction; contacts are handled by the inherited SeedController code.
 */
#include "level/PeelSector.hpp"

namespace Corn::LevelSystem {

PeelSector::PeelSector(const PeelSector&) = default;

PeelSector::~PeelSector() = default;

}  // namespace Corn::LevelSystem
