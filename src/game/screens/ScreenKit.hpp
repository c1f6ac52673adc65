// ScreenKit: the few builders the developer screens share: a camera, a
// phone-shaped canvas, and interface elements (panels, labels, buttons) placed
// by anchor, position and size in the canvas's 1080x1920 reference units.
#pragma once

#include <memory>
#include <string>

#include "platform/Math.hpp"
#include "platform/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/TextLabel.hpp"

namespace Game::ScreenKit {

Platform::Camera* camera(Platform::Scene& scene, const Platform::Vector3& position,
                         const Platform::Vector3& eulerAngles, Platform::Color background);
// A top-level canvas for a 1080x1920 phone; returns its root transform.
Platform::Transform& canvas(Platform::Scene& scene);
Platform::GameObject* element(Platform::Scene& scene, const char* name, Platform::Transform& parent,
                              Platform::Vector2 anchor, Platform::Vector2 position,
                              Platform::Vector2 size);
Platform::Image* panel(Platform::GameObject* object, Platform::Color color);
Platform::TextLabel* label(Platform::GameObject* object, std::string text, float fontSize,
                           Platform::Color color = {1, 1, 1, 1});
// A panel with a centred caption that clicks.
Platform::Button* button(Platform::Scene& scene, const char* name, Platform::Transform& parent,
                         Platform::Vector2 anchor, Platform::Vector2 position,
                         Platform::Vector2 size, std::string caption, Platform::Color color);
std::shared_ptr<Platform::Material> material(const char* name, Platform::Color color,
                                             float smoothness = 0.4f);

}  // namespace Game::ScreenKit
