// Whether the teeth are on the cob. The level controller keeps it from the
// cob's play and stop events; only its heat model reads it.
#pragma once

#include <cstdint>

namespace Corn::LevelSystem {

enum class CornState : uint8_t {
  None = 0,  // nothing played yet on this scene, or just lost
  Idle = 1,  // the teeth are lifted: cooling
  Spin = 2,  // the teeth are on the spinning cob: heating
};

}  // namespace Corn::LevelSystem
