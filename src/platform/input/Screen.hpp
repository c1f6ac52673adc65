// The screen size lives in one place for the whole runtime (device/Screen.hpp);
// this header keeps the interface code's include working.
#pragma once

#include "platform/device/Screen.hpp"
