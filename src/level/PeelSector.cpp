#include "level/PeelSector.hpp"

namespace Corn::LevelSystem {

PeelSector::PeelSector(const PeelSector& other)
    : SeedController(other), _peelSpeed(other._peelSpeed) {}

PeelSector::~PeelSector() = default;

}  // namespace Corn::LevelSystem
