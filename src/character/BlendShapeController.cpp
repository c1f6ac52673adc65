/*
 * Fits the weight list to the mesh, then limits each weight and pushes it to the renderer.
 */
#include "character/BlendShapeController.hpp"

#include <algorithm>

#include "platform/GameObject.hpp"
#include "platform/Log.hpp"

namespace Corn::LevelSystem {

void BlendShapeController::onValidate() {
  if (!renderer || !renderer->sharedMesh) {
    Platform::Log::error("BlendShapeController on " + gameObject().name +
                         " has no skinned mesh to set");
    return;
  }
  const int n = renderer->sharedMesh->blendShapeCount();
  // Going from three shapes to four turns {10, 20, 30} into four zeros.
  if (blendWeights.size() != static_cast<size_t>(n)) blendWeights.assign(n, 0.0f);
  for (int i = 0; i < n; ++i) {
    float& w = blendWeights[i];
    // Written back through the reference, so an authored 130 becomes 100 in the list as well as in
    // the renderer.
    w = std::clamp(w, minWeight, maxWeight);
    renderer->setBlendShapeWeight(i, w);
  }
}

}  // namespace Corn::LevelSystem
