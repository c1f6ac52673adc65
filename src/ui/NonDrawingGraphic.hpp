// NonDrawingGraphic: an interface element that draws nothing and exists only
// to take the pointer over its rectangle, as the full-screen tap areas do.
// It asks for no rebuilds and fills no geometry, so it costs the renderer
// nothing.
#pragma once

#include "platform/ui/Graphic.hpp"

namespace Corn::UI {

class NonDrawingGraphic : public Platform::Graphic {
 public:
  void setVerticesDirty() override {}
  void setMaterialDirty() override {}

 protected:
  void onPopulateMesh(Platform::VertexHelper& vh) override;
  // Logs each change, with the object's name: an invisible target that went
  // off screen is otherwise hard to notice.
  void onCullingChanged() override;
};

}  // namespace Corn::UI
