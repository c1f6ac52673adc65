// One slice of a cob: a ring of seeds (and perhaps obstacles or peel
// sectors). The cob walks Seeds() to subscribe to every one of them; the
// validation hook collects them.
#pragma once

#include <memory>
#include <vector>

#include "level/SliceData.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace Corn::LevelSystem {

class SeedController;

class CornSlice : public Platform::Component {
 public:
  // Authored.
  std::shared_ptr<const SliceData> data;
  float _sliceLength = 0.1f;  // along the cob
  bool isObstacle = false;    // marks slices that carry obstacles

  CornSlice() = default;
  CornSlice(const CornSlice& other);
  ~CornSlice() override;

  float SliceLength() const { return _sliceLength; }
  // Seeds, obstacles and peel sectors alike; no entry is ever absent.
  const std::vector<Platform::Ref<SeedController>>& Seeds() const { return seeds; }

 protected:
  // seeds becomes every seed on this object and below it whose objects are
  // active, in hierarchy order.
  void onValidate() override;

 private:
  std::vector<Platform::Ref<SeedController>> seeds;
};

}  // namespace Corn::LevelSystem
