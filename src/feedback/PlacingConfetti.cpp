/*
 * Places both emitters by converting screen points to world points at the near plane's depth, then
 * shifting them along fixed world axes.
 */
#include "feedback/PlacingConfetti.hpp"

#include "platform/Log.hpp"
#include "platform/device/Screen.hpp"

namespace QUOSK::Visual {

void PlacingConfetti::onEnable() {
  if (!camera || !left || !right) {
    Platform::Log::error("PlacingConfetti on " + gameObject().name +
                         " lacks its camera or an emitter");
    return;
  }
  const int h = Platform::Screen::height();
  const int w = Platform::Screen::width();
  const float depth = camera->nearClipPlane();
  Platform::Transform& l = left->transform();
  Platform::Transform& r = right->transform();
  // Screen y counts up from the bottom. At a height of 1000 the left emitter sits at 800 and the
  // right one at 858, since 1000 / 7 is cut to 142.
  l.setPosition(camera->screenToWorldPoint({0.0f, static_cast<float>(h - h / 5), depth}));
  r.setPosition(
      camera->screenToWorldPoint({static_cast<float>(w), static_cast<float>(h - h / 7), depth}));
  // These are world axes, so sideways and forward match the view when the camera looks along +z.
  const Platform::Vector3 worldRight{1, 0, 0};
  const Platform::Vector3 worldForward{0, 0, 1};
  l.setPosition(l.position() - worldRight * offset);
  r.setPosition(r.position() + worldRight * offset);
  r.setPosition(r.position() + worldForward * 5.0f);
  l.setPosition(l.position() + worldForward * 5.0f);
}

}  // namespace QUOSK::Visual
