#include "platform/ui/CanvasSystem.hpp"

#include <algorithm>

#include "platform/input/Screen.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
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

void CanvasSystem::raycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& out) const {
  out.clear();
  collectGraphics(scratch_);
  int depth = 0;
  for (size_t i = scratch_.size(); i-- > 0;) {
    Graphic* g = scratch_[i];
    if (!g->raycastTarget() || !UIGroup::blocksPointerFor(g->gameObject())) continue;
    if (!g->raycast(screenPoint)) continue;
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
  collectGraphics(scratch_);
  for (size_t i = scratch_.size(); i-- > 0;) {
    Graphic* g = scratch_[i];
    if (g->raycastTarget() && UIGroup::blocksPointerFor(g->gameObject()) &&
        g->raycast(screenPoint)) {
      return true;
    }
  }
  return false;
}

void CanvasSystem::layoutTree(GameObject& object) {
  if (!object.activeInHierarchy()) return;
  for (size_t i = 0; i < object.components().size(); ++i) {
    auto* group = dynamic_cast<LayoutGroup*>(object.components()[i].get());
    if (group && group->isActiveAndEnabled()) group->setLayout();
  }
  for (size_t i = 0; i < object.children().size(); ++i) layoutTree(*object.children()[i]);
}

namespace {

void syncTransforms(Scene& scene, GameObject& object) {
  if (!object.activeInHierarchy()) return;
  if (Canvas* canvas = object.getComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
    Vector2 centre = scene.service<Screen>().size() * 0.5f;
    float s = canvas->scaleFactor();
    object.transform().setLocalPosition({centre, object.transform().localPosition().z});
    object.transform().setLocalScale({s, s, 1.0f});
  } else if (RectTransform* r = object.getComponent<RectTransform>()) {
    Vector2 p = r->localPivotPosition();
    object.transform().setLocalPosition({p, object.transform().localPosition().z});
  }
  for (const auto& child : object.children()) syncTransforms(scene, *child);
}

}  // namespace

void CanvasSystem::refresh() {
  sortedRoots(roots_);
  for (Canvas* root : roots_) layoutTree(root->gameObject());
  Vector2 screen = scene_.service<Screen>().size();
  Rect screenRect{0, 0, screen.x, screen.y};
  scratch_.clear();
  for (Canvas* root : roots_) walk(root->gameObject(), scratch_, true);
  for (Graphic* g : scratch_) {
    const RectTransform* r = g->rectTransform();
    g->setCulled(r && !r->worldRect().overlaps(screenRect));
  }
  for (Canvas* root : roots_) syncTransforms(scene_, root->gameObject());
}

void CanvasSystem::latePhase(float) {
  refresh();
}

}  // namespace Platform
