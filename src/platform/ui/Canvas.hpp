// Canvas: the root of a tree of interface elements, drawn over the 3D view in
// screen space. Its enabled flag is the window switch: a disabled canvas draws
// nothing and takes no pointer events, while the objects and components under
// it keep running (only deactivating the object stops them).
//
// A top-level canvas (no canvas above it) covers the whole screen: its
// rectangle is the screen size divided by the scale factor, centred on the
// screen, and its own UI rectangle, if it has one, is not consulted. The scale
// factor maps the authored reference resolution onto the real screen,
// blending between matching the width and matching the height on a log scale,
// so an element authored for a 1080x1920 phone keeps its proportions on a
// taller or wider screen (or, in Expand, the smaller of the two scales, so the
// whole reference always fits). A canvas under another canvas is laid out like any
// UI element and only adds its enabled flag to the ones above it.
//
// Drawing order: top-level canvases by ascending sortingOrder (ties: the one
// created later on top); inside a canvas, depth first in hierarchy order, later
// siblings over earlier ones.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/ui/Rect.hpp"

namespace Platform {

class Canvas final : public Component {
 public:
  enum class ScaleMode {
    ConstantPixelSize,    // one canvas unit is one screen pixel times scaleFactor
    ScaleWithScreenSize,  // the reference resolution is fitted to the screen
    // The reference resolution fits inside the screen whatever its shape: the
    // scale follows whichever side is shorter relative to the reference, and
    // the canvas grows along the other. An element keeps its authored size and
    // margins in canvas units on every phone, and nothing authored falls off a
    // tablet or a tall phone; matchWidthOrHeight is not consulted.
    Expand,
  };

  // Authored values.
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1080, 1920};
  // 0 matches the width, 1 the height, values between blend on a log scale.
  float matchWidthOrHeight = 0.5f;
  // Used by ConstantPixelSize.
  float constantScaleFactor = 1.0f;
  int sortingOrder = 0;

  // No canvas on any object above this one.
  bool isRootCanvas() const;
  // The top-level canvas this one belongs to (itself when it is one).
  Canvas* rootCanvas() const;
  // Screen pixels per canvas unit of the top-level canvas.
  float scaleFactor() const;
  // The top-level canvas's rectangle in canvas units, centred on its origin.
  Rect canvasRect() const;
  // Maps canvas units of the top-level canvas to screen pixels.
  Matrix4 canvasToScreenMatrix() const;
  // canvasRect, canvasToScreenMatrix and scaleFactor at once.
  void placement(Rect& rect, Matrix4& toScreen, float& scale) const;
  // Enabled and active, and so is every canvas above it: it draws and takes pointer events.
  bool isVisible() const;

 protected:
  void awake() override;
  void onDestroy() override;
};

}  // namespace Platform
