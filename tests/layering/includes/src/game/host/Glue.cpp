#include "platform/desktop/DesktopOptions.hpp"
