// The scene `corn` shows until the game's own scene is assembled: a lit cob of
// instanced seeds turning about its long axis, seeds popping off it in
// particle bursts with a short sound, a title label, and a heat bar whose
// image fills and empties. It uses every kind of drawable the runtime has, so
// a glance at the window (or at a headless screenshot) shows the backend
// works. Built from runtime components only; the host draws it.
#pragma once

namespace Platform {
class Scene;
}

namespace Game {

// Adds the demo's objects to `scene` (which should be empty).
void buildDemoScene(Platform::Scene& scene);

}  // namespace Game
