// An authoring aid for the character's skinned mesh: keeps one weight per
// blend shape and pushes them to the renderer whenever content is validated.
// It does nothing while the game runs; the weights reach the game only as the
// renderer's own stored weights.
//
// Validation keeps the list in step with the mesh: when the mesh's blend-shape
// count differs from the list's length, the list is replaced by zeros of the
// new length (earlier weights are discarded, also at indices that still
// exist), so a weight never lands on a shape it was not authored for. Weights
// are limited to 0..100 there, the range the authoring tool offers. Without a
// renderer or a mesh there is nothing to match: an error line, and the list
// stays as authored.
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"

namespace Corn::LevelSystem {

class BlendShapeController : public Platform::Component {
 public:
  static constexpr float minWeight = 0.0f;
  static constexpr float maxWeight = 100.0f;

  Platform::Ref<Platform::SkinnedMeshRenderer> renderer;
  // One per blend shape of the renderer's shared mesh, in index order.
  std::vector<float> blendWeights;

 protected:
  void onValidate() override;
};

}  // namespace Corn::LevelSystem
