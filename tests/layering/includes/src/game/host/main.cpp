#include "platform/desktop/DesktopHost.hpp"
