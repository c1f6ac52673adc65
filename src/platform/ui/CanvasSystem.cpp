#include "platform/ui/CanvasSystem.hpp"

#include <algorithm>
#include <typeinfo>

#include "platform/device/Screen.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/ComponentLookup.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/LayoutElement.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIGroup.hpp"

namespace Platform {

CanvasSystem::CanvasSystem(Scene& scene) : scene_(scene) {
  canvases_.reserve(16);
  roots_.reserve(16);
  scratch_.reserve(256);
  scene.addSystem(*this, LateOrder);
}

CanvasSystem::~CanvasSystem() {
  scene_.removeSystem(*this);
}

void CanvasSystem::add(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
    canvases_.push_back(&canvas);
  }
}

void CanvasSystem::remove(Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

void CanvasSystem::sortedRoots(std::vector<Canvas*>& out) const {
  out.clear();
  for (Canvas* c : canvases_) {
    if (c->isActiveAndEnabled() && c->isRootCanvas() && !c->destroyPending()) out.push_back(c);
  }
  // Insertion sort: stable (later-created canvases stay on top of equals)
  // and free of the temporary buffer std::stable_sort may take.
  for (size_t i = 1; i < out.size(); ++i) {
    Canvas* c = out[i];
    size_t j = i;
    for (; j > 0 && out[j - 1]->sortingOrder > c->sortingOrder; --j) out[j] = out[j - 1];
    out[j] = c;
  }
}

void CanvasSystem::walk(GameObject& object, std::vector<Graphic*>& out, bool includeCulled) const {
  if (!object.activeInHierarchy()) return;
  for (const auto& c : object.components()) {
    if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && !canvas->isActiveAndEnabled()) {
      return;  // a disabled canvas hides its whole branch
    }
  }
  for (const auto& c : object.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (g && g->isActiveAndEnabled() && (includeCulled || !g->culled())) out.push_back(g);
  }
  for (const auto& child : object.children()) walk(*child, out, includeCulled);
}

void CanvasSystem::collectGraphics(std::vector<Graphic*>& out) const {
  out.clear();
  sortedRoots(roots_);
  for (Canvas* root : roots_) walk(root->gameObject(), out, false);
}

namespace {

// What a top-down walk knows of an object: its rectangle and matrix (its
// parent's, for a plain object), and its canvas and element components.
struct Placed {
  Rect rect;
  Matrix4 toScreen;
  Canvas* canvas = nullptr;
  RectTransform* element = nullptr;
  Vector2 pivot{0, 0};
  float scale = 1;
  bool hiddenByCanvas = false;  // a disabled canvas on the object
  bool hasGroup = false;
  bool hasGraphic = false;
  bool hasLayout = false;
};

// Sorts the object's components once: the walks run every frame, and a
// failed dynamic_cast per component and kind is most of their cost. The
// final classes are told by their exact type.
Placed place(GameObject& object, const Rect& parentRect, const Matrix4& parentToScreen) {
  Placed p{parentRect, parentToScreen};
  for (const auto& c : object.components()) {
    const std::type_info& type = exactType(*c);
    if (type == typeid(RectTransform)) {
      if (!p.element) p.element = static_cast<RectTransform*>(c.get());
    } else if (type == typeid(Canvas)) {
      auto* canvas = static_cast<Canvas*>(c.get());
      if (!p.canvas) p.canvas = canvas;
      if (!canvas->isActiveAndEnabled()) p.hiddenByCanvas = true;
    } else if (type == typeid(UIGroup)) {
      p.hasGroup = true;
    } else if (type == typeid(LayoutElement)) {
      continue;
    } else if (dynamic_cast<Graphic*>(c.get())) {
      p.hasGraphic = true;
    } else if (dynamic_cast<LayoutGroup*>(c.get())) {
      p.hasLayout = true;
    }
  }
  if (p.canvas && p.canvas->isRootCanvas()) {
    p.canvas->placement(p.rect, p.toScreen, p.scale);
  } else if (p.element) {
    p.element->placeIn(parentRect, parentToScreen, p.rect, p.pivot, p.toScreen);
  }
  return p;
}

// The pointer-blocking value of the groups on `object` given its parent's,
// combined as UIGroup::blocksPointerFor does walking up.
bool blocksPointer(const GameObject& object, bool parentBlocks) {
  bool ignoreParents = false, own = true, any = false;
  for (const auto& c : object.components()) {
    auto* g = dynamic_cast<const UIGroup*>(c.get());
    if (!g || !g->enabled()) continue;
    any = true;
    own = own && g->blocksPointer();
    ignoreParents = ignoreParents || g->ignoreParentGroups();
  }
  if (!any) return parentBlocks;
  return own && (ignoreParents || parentBlocks);
}

}  // namespace

void CanvasSystem::hitWalk(GameObject& object, const Rect& parentRect,
                           const Matrix4& parentToScreen, bool parentBlocks, const Vector2& point,
                           std::vector<Graphic*>& hits) const {
  if (!object.activeInHierarchy()) return;
  Placed p = place(object, parentRect, parentToScreen);
  if (p.hiddenByCanvas) return;
  bool blocks = p.hasGroup ? blocksPointer(object, parentBlocks) : parentBlocks;
  if (blocks && p.hasGraphic && p.element) {
    Vector2 local;
    bool mapped = RectTransform::screenToLocal(p.toScreen, point, local);
    for (const auto& c : object.components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->isActiveAndEnabled() || g->culled() || !g->raycastTarget()) continue;
      if (mapped && g->hitTest(local, p.rect)) hits.push_back(g);
    }
  }
  for (const auto& child : object.children()) {
    hitWalk(*child, p.rect, p.toScreen, blocks, point, hits);
  }
}

void CanvasSystem::raycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& out) const {
  out.clear();
  scratch_.clear();
  sortedRoots(roots_);
  for (Canvas* root : roots_) {
    hitWalk(root->gameObject(), {}, Matrix4(1.0f), true, screenPoint, scratch_);
  }
  int depth = 0;
  for (size_t i = scratch_.size(); i-- > 0;) {
    Graphic* g = scratch_[i];
    Canvas* canvas = g->canvas();
    RaycastResult hit;
    hit.graphic = g;
    hit.gameObject = &g->gameObject();
    hit.screenPosition = screenPoint;
    hit.depth = depth++;
    hit.sortingOrder = canvas ? canvas->rootCanvas()->sortingOrder : 0;
    out.push_back(std::move(hit));
  }
}

bool CanvasSystem::isOverInterface(const Vector2& screenPoint) const {
  scratch_.clear();
  sortedRoots(roots_);
  for (Canvas* root : roots_) {
    hitWalk(root->gameObject(), {}, Matrix4(1.0f), true, screenPoint, scratch_);
  }
  return !scratch_.empty();
}

// One walk, top-down, carrying the parent's rectangle and matrix: each
// object is placed, then its layout groups place its children, then the
// children are walked.
void CanvasSystem::pass(GameObject& object, const Rect& parentRect, const Matrix4& parentToScreen) {
  if (!object.activeInHierarchy()) return;
  Placed p = place(object, parentRect, parentToScreen);
  Transform& t = object.transform();
  if (p.canvas && p.canvas->isRootCanvas()) {
    t.setLocalPosition({screen_ * 0.5f, t.localPosition().z});
    t.setLocalScale({p.scale, p.scale, 1.0f});
  } else if (p.element) {
    t.setLocalPosition({p.pivot, t.localPosition().z});
  }
  if (p.element || p.canvas) {
    bool offScreen =
        p.element &&
        !RectTransform::screenBounds(p.rect, p.toScreen).overlaps({0, 0, screen_.x, screen_.y});
    // By index: a culling hook or a layout may add components.
    const auto& components = object.components();
    for (size_t i = 0; p.hasGraphic && i < components.size(); ++i) {
      auto* g = dynamic_cast<Graphic*>(components[i].get());
      if (g && g->isActiveAndEnabled()) g->setCulled(offScreen);
    }
    for (size_t i = 0; p.hasLayout && i < components.size(); ++i) {
      auto* group = dynamic_cast<LayoutGroup*>(components[i].get());
      if (group && group->isActiveAndEnabled()) group->layoutWithin(p.rect);
    }
  }
  for (size_t i = 0; i < object.children().size(); ++i) {
    pass(*object.children()[i], p.rect, p.toScreen);
  }
}

void CanvasSystem::refresh() {
  screen_ = Screen::size();
  sortedRoots(roots_);
  for (Canvas* root : roots_) pass(root->gameObject(), {}, Matrix4(1.0f));
}

void CanvasSystem::latePhase(float) {
  refresh();
}

}  // namespace Platform
