/*
 * Empties the mesh whenever geometry is requested, and lets the base class handle a culling change
 * before logging it.
 */
#include "ui/NonDrawingGraphic.hpp"

#include <string>

#include "platform/Log.hpp"

namespace Corn::UI {

void NonDrawingGraphic::onPopulateMesh(Platform::VertexHelper& vh) {
  vh.clear();
}

void NonDrawingGraphic::onCullingChanged() {
  Graphic::onCullingChanged();
  Platform::Log::info("[NonDrawingGraphic] OnCullingChanged at " + name());
}

}  // namespace Corn::UI
