// Game::addAnalytics: puts the analytics side of the game into a scene in one
// call, for whoever assembles the game's scene: an object "Analytics" with
// LvlEvents (level events) and Analytics (social-network start-up), and the
// SdkPump that gives the SDKs their turn every frame. The SDKs themselves are
// the host's (AnalyticsSdk::setCurrent, SocialSdk::setCurrent) and should be
// installed before this runs, since Analytics asks the social SDK at once.
// Call it before the level controller raises its first event; a second call
// on the same scene returns the first call's object and adds nothing.
#pragma once

namespace Platform {
class GameObject;
class Scene;
}  // namespace Platform

namespace Game {

Platform::GameObject* addAnalytics(Platform::Scene& scene);

}  // namespace Game
