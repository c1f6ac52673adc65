// The scene's registry of canvases and the interface's frame pass. It answers
// the two questions everyone else asks of the interface: what is drawn, in
// which order (renderers), and what lies under a screen point (the event
// system, and game code asking whether the pointer is over the interface).
//
// Each frame, in the late phase after tweens and before rendering, it lays out
// the layout groups (parents before children), updates every graphic's culled
// state (calling its culling hook on a change; a top-level canvas's own
// graphics are never culled), and writes each element's
// pivot place into its Transform's local position (top-level canvases get the
// screen centre and the scale factor), so world-space readers see the
// interface in screen pixels.
//
// Made on first use (the first canvas's creation makes it).
#pragma once

#include <vector>

#include "platform/Ref.hpp"
#include "platform/Scene.hpp"
#include "platform/SceneSystem.hpp"
#include "platform/ui/Graphic.hpp"

namespace Platform {

class Canvas;
class LayoutGroup;

// One graphic under a screen point. `depth` counts from the top: 0 is the
// top-most hit.
struct RaycastResult {
  Ref<Graphic> graphic;
  Ref<GameObject> gameObject;
  Vector2 screenPosition{0, 0};
  int depth = 0;
  int sortingOrder = 0;
};

class CanvasSystem : public SceneService, public SceneSystem {
 public:
  // Runs after the tweens of the late phase and before rendering.
  static constexpr int LateOrder = SystemOrder::Rendering - 100;

  explicit CanvasSystem(Scene& scene);
  ~CanvasSystem() override;

  void add(Canvas& canvas);
  void remove(Canvas& canvas);
  const std::vector<Canvas*>& canvases() const { return canvases_; }

  // The drawn graphics (enabled, on active objects, under visible canvases,
  // not culled), bottom-most first. `out` is cleared first.
  void collectGraphics(std::vector<Graphic*>& out) const;
  // Every raycast-target graphic under the point whose UI groups do not let
  // the pointer through, top-most first. `out` is cleared first.
  void raycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& out) const;
  // Whether anything at all takes the pointer at this point.
  bool isOverInterface(const Vector2& screenPoint) const;

  // The frame pass (layout, culling, transforms); it also runs by itself in
  // the late phase. Tools call it to see the result of changes at once.
  void refresh();

  void latePhase(float deltaTime) override;

 private:
  void sortedRoots(std::vector<Canvas*>& out) const;
  void walk(GameObject& object, std::vector<Graphic*>& out, bool includeCulled) const;
  void pass(GameObject& object, const Rect& parentRect, const Matrix4& parentToScreen);
  void hitWalk(GameObject& object, const Rect& parentRect, const Matrix4& parentToScreen,
               bool parentBlocks, const Vector2& point, std::vector<Graphic*>& hits) const;

  Scene& scene_;
  std::vector<Canvas*> canvases_;
  mutable std::vector<Canvas*> roots_;
  mutable std::vector<Graphic*> scratch_;
  Vector2 screen_{0, 0};
};

}  // namespace Platform
