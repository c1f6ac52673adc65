// The vibration test console as a screen of its own (`corn --screen
// vibration-console`): the report label, the waveform field, the repeat
// toggle and the play and cancel buttons, laid out for a phone, wired to a
// Vibrator on whatever Java bridge the host installed (the desktop's rumble
// plugin when a controller with rumble is connected).
#pragma once

#include "platform/Scene.hpp"

namespace Game {

void buildVibrationConsoleScreen(Platform::Scene& scene);

}  // namespace Game
