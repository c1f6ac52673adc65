// The scene's live renderers and cameras, for whoever draws the scene (the
// desktop backend) and for scene-wide camera lookups. A renderer or camera is
// listed while it is enabled on an active object, in the order it was enabled;
// the lists change only when components are enabled or disabled, never while
// a frame is being drawn.
//
// A cob lists thousands of seed renderers and drops them one at a time as
// they are eaten, or all at once when it goes: a renderer leaving marks its
// place empty instead of shifting the rest, and the list closes its gaps when
// half of it is empty or when it is read, so both cost the same whatever the
// number of renderers listed.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/Scene.hpp"

namespace Platform {

class Camera;
class Renderer;

class RenderRegistry : public SceneService {
 public:
  explicit RenderRegistry(Scene&) {
    renderers_.reserve(256);
    cameras_.reserve(4);
  }

  std::span<Renderer* const> renderers() const {
    compact();
    return renderers_;
  }
  std::span<Camera* const> cameras() const { return cameras_; }
  // The first listed camera whose object is tagged "MainCamera", else null.
  Camera* mainCamera() const;

 private:
  friend class Renderer;
  friend class Camera;
  template <class T>
  static void remove(std::vector<T*>& list, T* item) {
    std::erase(list, item);
  }
  void add(Renderer& r);
  void remove(Renderer& r);
  void compact() const;

  mutable std::vector<Renderer*> renderers_;  // null: a renderer that left
  mutable size_t holes_ = 0;
  std::vector<Camera*> cameras_;
};

}  // namespace Platform
