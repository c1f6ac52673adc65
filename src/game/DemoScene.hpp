// A small scene that shows the runtime at work (components, routines, events,
// copies, destruction) while the game itself is not playable yet.
#pragma once

namespace Game {

// Runs the demo headless for `seconds` of game time; returns the exit code.
int runDemo(float seconds);

}  // namespace Game
