/*
 * Initialises the scene's shared Tweens service from the component's creation hook.
 */
#include "analytics/SDKInit.hpp"

#include "platform/Scene.hpp"
#include "platform/tween/Tweens.hpp"

void SDKInit::awake() {
  scene().service<Platform::Tweens>().init(true, true, Platform::TweenLogLevel::Default);
}
