// Graphic: the base of everything drawn on a canvas (images, text labels) and
// of invisible pointer targets. It owns the element's colour, its geometry
// (filled by onPopulateMesh, rebuilt on request) and its hit test.
//
// Drawing: the renderer walks the visible canvases (CanvasSystem) and, for
// every drawn graphic, takes mesh() (own space), maps it with the element's
// RectTransform::localToScreenMatrix and multiplies every vertex colour by the
// tint and the alpha of the UI groups above (the vertices already carry the
// graphic's own colour) — or simply calls appendScreenMesh, which does both.
//
// Pointer events: a graphic with raycastTarget set takes the pointer over its
// rectangle while it is enabled, on an active object, under a visible canvas,
// and no UI group above it stops pointer events. The receivers of the events
// are found from its object upwards (see EventSystem).
//
// Derived graphics override onPopulateMesh to fill their geometry, may
// override the rebuild requests (setVerticesDirty, setMaterialDirty) and the
// culling hook, and call the base's own hooks (awake, onEnable, onDisable,
// onDestroy, onCullingChanged) first when they override those. A graphic is
// culled while its rectangle lies wholly off the screen; it then draws nothing
// and takes no pointer, and onCullingChanged runs on each change, before
// drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/ui/Rect.hpp"
#include "platform/ui/VertexHelper.hpp"

namespace Platform {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Graphic();
  Graphic(const Graphic& other) = default;

  const Color& color() const { return color_; }
  void setColor(const Color& color);
  // A multiplier kept apart from the colour: buttons tint their target by
  // state and toggles show their check mark with it, so game code that sets
  // the colour does not fight them.
  const Color& tint() const { return tint_; }
  void setTint(const Color& tint);

  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }

  RectTransform* rectTransform() const;
  // The nearest canvas on this object or above it, or null.
  Canvas* canvas() const;
  // Product of the alphas of the UI groups on this object and above it.
  float inheritedAlpha() const;
  // colour x tint, with the alpha also multiplied by inheritedAlpha().
  Color drawColor() const;

  bool culled() const { return culled_; }
  // Enabled on an active object under a visible canvas, and not culled.
  bool isDrawn() const;
  // Whether a screen point hits this graphic (see hitTest).
  bool raycast(const Vector2& screenPoint) const;
  // The hit test, in the element's own space: by default the rectangle.
  virtual bool hitTest(const Vector2& localPoint, const Rect& rect) const {
    return rect.contains(localPoint);
  }

  // Rebuild requests: the geometry or the material changed. The renderer
  // reads and clears them through mesh() and takeMaterialDirty().
  virtual void setVerticesDirty() { verticesDirty_ = true; }
  virtual void setMaterialDirty() { materialDirty_ = true; }
  void setAllDirty() {
    setVerticesDirty();
    setMaterialDirty();
  }
  bool verticesDirty() const { return verticesDirty_; }
  bool materialDirty() const { return materialDirty_; }
  // True once after each material rebuild request.
  bool takeMaterialDirty();

  // The geometry in the element's own space, rebuilt when a rebuild was
  // requested or the rectangle's size changed since the last build.
  const VertexHelper& mesh();
  // Fills `vh` from scratch, regardless of the rebuild requests.
  void populateMesh(VertexHelper& vh);
  // Appends mesh() mapped to screen pixels, each vertex colour multiplied by
  // the tint and the groups' alpha, indices offset to the vertices already there: a renderer
  // batches a canvas's graphics into one buffer this way.
  void appendScreenMesh(std::vector<UIVertex>& vertices, std::vector<uint32_t>& indices);

 protected:
  // Fills the geometry; `vh` arrives cleared. The base draws one quad over
  // the rectangle in the graphic's colour.
  virtual void onPopulateMesh(VertexHelper& vh);
  // The culled state changed. The base asks for a geometry rebuild when the
  // graphic comes back, so a change made while it was off screen shows.
  virtual void onCullingChanged();

  void onEnable() override;

 private:
  friend class CanvasSystem;
  void setCulled(bool culled);

  Color color_ = Colors::white;
  Color tint_ = Colors::white;
  bool raycastTarget_ = true;
  // What the canvas built from this graphic; a copy builds its own.
  RuntimeState<bool> culled_{false};
  RuntimeState<bool> verticesDirty_{true};
  RuntimeState<bool> materialDirty_{true};
  RuntimeState<Vector2> builtSize_{Vector2{-1, -1}};
  RuntimeState<VertexHelper> mesh_;
};

}  // namespace Platform
