// The structure of one cob, on its root next to the CornController: the
// slices whose seeds can be eaten and the number of eaten seeds that finishes
// the cob. Content assembly (CornAssembly.hpp) builds both from the recipe in
// _level; play only reads CornSlices() and SeedCount().
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace Corn::LevelSystem {

class CornController;
class CornSlice;

class CornGenerator : public Platform::Component {
 public:
  // One step of the recipe: `length` copies of a slice template, stacked.
  struct CornPair {
    Platform::Ref<CornSlice> sliceTemplate;
    int32_t length = 1;
  };

  // Authored (assembly only).
  std::vector<CornPair> _level;
  Platform::Ref<CornController> cornController;
  Platform::Ref<Platform::Transform> forwardCap;
  Platform::Vector3 forwardOffset{0, 0, 0};
  Platform::Ref<Platform::Transform> backwardCap;
  Platform::Vector3 backwardOffset{0, 0, 0};

  CornGenerator() = default;
  CornGenerator(const CornGenerator& other);
  ~CornGenerator() override;

  // Every slice of the cob, front to back; no entry is ever absent.
  const std::vector<Platform::Ref<CornSlice>>& CornSlices() const { return cornSlices; }
  // Eaten seeds that finish the cob: the seeds and peel sectors of the
  // slices, never the obstacles (which are not eaten).
  int SeedCount() const { return seedCount; }

 private:
  friend bool AssembleCorn(CornGenerator& generator);

  std::vector<Platform::Ref<CornSlice>> cornSlices;
  int32_t seedCount = 0;
};

}  // namespace Corn::LevelSystem
