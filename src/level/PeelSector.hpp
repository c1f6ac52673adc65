// A sector of peel on a cob: eaten, counted and hidden exactly as a seed is.
#pragma once

#include "level/SeedController.hpp"

namespace Corn::LevelSystem {

class PeelSector : public SeedController {
 public:
  float _peelSpeed = 0.1f;  // authored; read by nothing in play

  PeelSector() = default;
  PeelSector(const PeelSector& other);
  ~PeelSector() override;
};

}  // namespace Corn::LevelSystem
