// Lays out one ring of seeds on a slice template, for content assembly
// (LayOutSeeds in CornAssembly.hpp); play never reads it.
//
// Ring layout: seed i of `count` sits at angle angularOffset + 360 * i / count
// degrees about rotationAxis, measured from originDirection, `radius` away
// from the axis and `offset` along it, in the anchor's space. Each seed's up
// (its +Y, the frame its SeedData's upVector is read in) points away from the
// axis and its forward (+Z) along the axis.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace Corn::LevelSystem {

class SliceGenerator : public Platform::Component {
 public:
  // Authored.
  Platform::Ref<Platform::GameObject> seedTemplate;  // one seed
  Platform::Ref<Platform::Transform> anchor;         // parent of the seeds; this object when absent
  float radius = 0.5f;
  int32_t count = 0;
  float offset = 0;
  float angularOffset = 0;  // degrees
  Platform::Vector3 rotationAxis{0, 0, 1};
  Platform::Vector3 originDirection{0, 1, 0};

  SliceGenerator() = default;
  SliceGenerator(const SliceGenerator& other);
  ~SliceGenerator() override;

  // The seed objects the latest layout placed.
  const std::vector<Platform::Ref<Platform::GameObject>>& Seeds() const { return seeds; }

 private:
  friend bool LayOutSeeds(SliceGenerator& generator);

  std::vector<Platform::Ref<Platform::GameObject>> seeds;
};

}  // namespace Corn::LevelSystem
