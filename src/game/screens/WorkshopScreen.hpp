// The workshop (`corn --screen workshop`): the auxiliary components working
// together for a developer to try by hand. Tapping an ingredient on the shelf
// picks it (every ingredient under the finger, the pair in the middle
// included) and bumps it; balls keep dropping into a buoyancy field on the
// left and a force field on the right; holding the finger grows the peel in
// the middle, which falls off when it is full and is replaced. Picks and
// drops sound through the SoundManager, overlapping themselves.
#pragma once

#include "platform/Scene.hpp"

namespace Game {

void buildWorkshopScreen(Platform::Scene& scene);

}  // namespace Game
